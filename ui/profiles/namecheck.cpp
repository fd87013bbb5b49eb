/*
 * Decides, apart from any widget, whether a name dialog may confirm and what confirming a typed
 * name leads to. CheckNewName runs the checks in order: it registers the message texts once,
 * ignores names of white space only, and asks IsUsableName, which for file and folder kinds calls
 * IsValidProfileName and then measures the encoded byte length. Last it asks the caller's
 * TNameTaken callback, unless the kind may replace an existing entry. Messages go through Tr, and
 * all but the new-category one end with the quoted name on a new line.
 */
#include "ui/profiles/namecheck.h"

#include "engine/actions/profileio.h"
#include "runtime/system/translation.h"

#include <QtCore/QFile>

namespace pyrax {
namespace {

// Registered once by RegisterNameCheckTexts and turned into QStrings only when a message is built.
constexpr const char16_t* kProfileExists = u"Es existiert bereits ein Profil mit dem Namen:";
constexpr const char16_t* kCategoryExists = u"Es existiert bereits eine Kategorie mit diesem Namen!";
constexpr const char16_t* kUnusableName = u"Dieser Name kann nicht als Dateiname verwendet werden:";

// The longest file name (in bytes) the common Linux file systems take.
constexpr qsizetype kMaxFileNameBytes = 255;

QString WithName(const char16_t* text, const QString& name)
{
    // For the name Tabs this gives the translated text, then CR LF, then "Tabs" in double quotes,
    // which is the exact form the tests compare.
    return Tr(QString::fromUtf16(text)) + QStringLiteral("\r\n\"") + name + u'"';
}

} // namespace

TNameKind NameKindOf(TActionDisplayMode mode)
{
    switch (mode) {
    case TActionDisplayMode::admAction:
        return TNameKind::nkAction;
    case TActionDisplayMode::admActionList:
        return TNameKind::nkProfile;
    case TActionDisplayMode::admCategory:
        return TNameKind::nkCategory;
    case TActionDisplayMode::admSharedProfile:
        return TNameKind::nkSharedProfile;
    }
    // Reached only for a value outside the four enumerators; it falls back to the kind with the
    // fewest checks.
    return TNameKind::nkAction;
}

void RegisterNameCheckTexts()
{
    // C++ runs the lambda only on the first call, even when callers overlap; later calls only read
    // the flag.
    static const bool done = [] {
        RegisterTexts({ kProfileExists, kCategoryExists, kUnusableName });
        return true;
    }();
    (void)done;
}

bool HasName(const QString& name)
{
    return !name.trimmed().isEmpty();
}

bool CanConfirmName(const QString& oldName, const QString& newName)
{
    // Exact comparison: "Tabs" to "tabs" or to "Tabs " counts as a change. With an empty oldName,
    // as for a new category, only a non-blank name is needed.
    return HasName(newName) && newName != oldName;
}

bool NamesFile(TNameKind kind)
{
    return kind != TNameKind::nkAction;
}

bool IsUsableName(TNameKind kind, const QString& name)
{
    if (!HasName(name))
        return false;
    if (!NamesFile(kind))
        return true;
    if (!IsValidProfileName(name))
        return false;
    // Categories are folders and get no extension; every other file kind is measured with the
    // profile extension appended.
    const bool isFile = kind != TNameKind::nkCategory && kind != TNameKind::nkNewCategory;
    const QString fileName = isFile ? name + ProfileExtension() : name;
    // Counts bytes in the file-name encoding, not characters: the test's 250-character name passes
    // as a new category but fails as a profile once the extension is added.
    return QFile::encodeName(fileName).size() <= kMaxFileNameBytes;
}

TNameVerdict CheckNewName(TNameKind kind, const QString& newName, const TNameTaken& taken)
{
    RegisterNameCheckTexts();
    if (!HasName(newName))
        return {};
    if (!IsUsableName(kind, newName))
        return { false, WithName(kUnusableName, newName) };
    const bool mayReplace = kind == TNameKind::nkAction || kind == TNameKind::nkSaveProfile;
    // An empty callback means no name counts as taken. It is asked only after the usability
    // checks, so it only ever sees usable names.
    if (!mayReplace && taken && taken(newName)) {
        switch (kind) {
        case TNameKind::nkProfile:
        case TNameKind::nkSharedProfile:
            return { false, WithName(kProfileExists, newName) };
        case TNameKind::nkCategory:
            return { false, WithName(kCategoryExists, newName) };
        default:
            // Only nkNewCategory reaches this branch, and its message carries no quoted name.
            return { false, Tr(QString::fromUtf16(kCategoryExists)) };
        }
    }
    return { true, QString() };
}

} // namespace pyrax
