#pragma once
// A writing run of the window replaces files by renaming new files over them:
// each replaced file is a new file (another inode) under its old name. Its
// entry in the file list then takes the identity of what its name leads to
// now, by the gathering's rules (RenewIdentity), so that the next writing run
// reads that file and no other.

namespace pyrax {

class TOutputInfoList;
class TOutputManager;

// Renews the identities of the files that `list` replaced (written over
// themselves with success), on all cores: a look at each file.
void RenewReplacedIdentities(const TOutputInfoList& list);

// Renews them after every writing run of `output`, on the thread that wrote
// the files (TOutputManager::AfterWriting), before the run's end is reported.
class TIdentityRenewal {
public:
    // `output` must outlive it.
    explicit TIdentityRenewal(TOutputManager& output);
    ~TIdentityRenewal();
    TIdentityRenewal(const TIdentityRenewal&) = delete;
    TIdentityRenewal& operator=(const TIdentityRenewal&) = delete;

private:
    TOutputManager& FOutput;
};

} // namespace pyrax
