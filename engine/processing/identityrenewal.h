#pragma once
// A writing run of the window replaces files by renaming new files over them:
// each replaced file is a new file (another inode) under its old name. Its
// entry in the file list then takes the identity of what its name leads to
// now, by the gathering's rules (RenewIdentity), so that the next writing run
// reads that file and no other.

#include "engine/events/messages.h"

namespace pyrax {

class TOutputInfoList;
class TOutputManager;

// Renews the identities of the files that `list` replaced (written over
// themselves with success).
void RenewReplacedIdentities(const TOutputInfoList& list);

// Renews them after every writing run of `output` (MSG_OUTPUT_FINISHED).
class TIdentityRenewal : public IReceiveMessages {
public:
    // Registers with `messenger`; both must outlive it.
    TIdentityRenewal(TMessenger& messenger, const TOutputManager& output);
    ~TIdentityRenewal() override;
    TIdentityRenewal(const TIdentityRenewal&) = delete;
    TIdentityRenewal& operator=(const TIdentityRenewal&) = delete;

    void OnMessage(const TMsgInfo& msg) override;

private:
    TMessenger& FMessenger;
    const TOutputManager& FOutput;
};

} // namespace pyrax
