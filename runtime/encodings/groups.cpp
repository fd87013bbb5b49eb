/*
 * Builds the four encoding menu groups. Each group pairs a German name, which doubles as its
 * translation key, with the code pages of its list that the program can convert into, kept in list
 * order. Building the groups first registers the names for translation, once per process, and
 * GetName translates the stored name on each call.
 */
#include "runtime/encodings/groups.h"

#include "runtime/encodings/ansi.h"
#include "runtime/encodings/encodings.h"
#include "runtime/system/translation.h"

namespace pyrax {

namespace {

constexpr const char16_t* kSystemGroup = u"System Zeichensatz";
constexpr const char16_t* kUnicodeGroup = u"Unicode";
constexpr const char16_t* kEuropeanGroup = u"Europäische Sprachen";
constexpr const char16_t* kSemiticGroup = u"Semitische Sprachen";

} // namespace

void RegisterEncodingGroupTexts()
{
    // The lambda result initialises a local static, so RegisterTexts runs on the first call only,
    // however many TEncodingGroups are built.
    static const bool registered = [] {
        RegisterTexts({ kSystemGroup, kUnicodeGroup, kEuropeanGroup, kSemiticGroup });
        return true;
    }();
    (void)registered;
}

TEncodingGroup::TEncodingGroup(const QString& name, const QList<std::uint32_t>& codePages) : FName(name)
{
    // A menu offers pages to write in: one the program cannot convert into is left out.
    for (std::uint32_t codePage : codePages) {
        // Rejected pages are dropped without notice, so a group can be shorter than its list. The
        // system group could even end up empty.
        if (CanConvertToCodePage(codePage))
            FCodePages.append(codePage);
    }
}

QString TEncodingGroup::GetName() const
{
    // The name is translated on each call rather than stored translated, so the result follows
    // whatever Tr returns at that moment.
    return Tr(FName);
}

TEncodingGroups::TEncodingGroups()
{
    RegisterEncodingGroupTexts();
    reserve(4);
    // This group holds only the current ANSI code page, taken at construction.
    emplace_back(QString::fromUtf16(kSystemGroup), QList<std::uint32_t>{ SystemAnsiCodePage() });
    emplace_back(QString::fromUtf16(kUnicodeGroup), QList<std::uint32_t>{ 1200, 1201, 12000, 12001, 65000, 65001 });
    emplace_back(QString::fromUtf16(kEuropeanGroup),
                 QList<std::uint32_t>{ 437,  737,   775,   850,   852,   857,   860,   861,   863,   865,   866,
                                       869,  20127, 28591, 28592, 28593, 28594, 28595, 28597, 28599, 28605, 21866,
                                       1250, 1251,  1252,  10000, 10006, 10007, 10029, 10079, 10081, 10082 });
    emplace_back(QString::fromUtf16(kSemiticGroup), QList<std::uint32_t>{ 28596, 28598, 1256, 862, 864, 10004, 10005 });
}

} // namespace pyrax
