#include "engine/actions/profile.h"

namespace pyrax {

namespace {

std::unique_ptr<TProfile>& programProfile()
{
    static std::unique_ptr<TProfile> profile;
    return profile;
}

} // namespace

void TProfile::Assign(const TProfile& source)
{
    if (&source != this)
        FFilterList.fileprops::TFilterItemList::Assign(source.FFilterList);
}

TProfile* TProfile::Instance()
{
    return programProfile().get();
}

TProfile& TProfile::CreateInstance()
{
    programProfile() = std::make_unique<TProfile>();
    return *programProfile();
}

void TProfile::FreeInstance()
{
    programProfile().reset();
}

} // namespace pyrax
