/*
 * Keeps one program-wide TProfile in a function-local static owner, so Instance, CreateInstance
 * and FreeInstance all reach the same pointer, while Assign copies only filter items.
 */
#include "engine/actions/profile.h"

namespace pyrax {

namespace {

std::unique_ptr<TProfile>& ProgramProfile()
{
    static std::unique_ptr<TProfile> profile;
    return profile;
}

} // namespace

void TProfile::Assign(const TProfile& source)
{
    // Self-assignment is skipped; the qualified base call copies the item list alone.
    if (&source != this)
        FFilterList.fileprops::TFilterItemList::Assign(source.FFilterList);
}

TProfile* TProfile::Instance()
{
    return ProgramProfile().get();
}

TProfile& TProfile::CreateInstance()
{
    ProgramProfile() = std::make_unique<TProfile>();
    return *ProgramProfile();
}

void TProfile::FreeInstance()
{
    ProgramProfile().reset();
}

} // namespace pyrax
