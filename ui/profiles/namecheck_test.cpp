// The checks of the name dialogs: when they can confirm, and what a name
// leads to, for every kind of name.

#include "ui/profiles/namecheck.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(NameCheck, TheConfirmButtonNeedsANewNameThatDiffersFromTheOldOne)
{
    struct TCase {
        QString Old, New;
        bool Enabled;
    };
    const TCase cases[] = {
        { u""_s, u""_s, false },         { u""_s, u"  \t"_s, false },    { u""_s, u"Neu"_s, true },
        { u"Tabs"_s, u"Tabs"_s, false }, { u"Tabs"_s, u"tabs"_s, true }, { u"Tabs"_s, u"Tabs "_s, true },
        { u"Tabs"_s, u"   "_s, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Old + u" -> "_s + c.New).toStdString());
        EXPECT_EQ(CanConfirmName(c.Old, c.New), c.Enabled);
    }
}

TEST(NameCheck, ConfirmingGivesTheNameOrAMessage)
{
    const QStringList existing = { u"Tabs"_s, u"Web"_s };
    const TNameTaken taken = [&existing](const QString& name) { return existing.contains(name); };
    const QString longName(250, u'x');
    struct TCase {
        TNameKind Kind;
        QString Name;
        bool Accepted;
        QString Message;
    };
    const TCase cases[] = {
        // White space only: nothing happens.
        { TNameKind::nkProfile, u" "_s, false, u""_s },
        { TNameKind::nkAction, u""_s, false, u""_s },
        // Free names close the dialog.
        { TNameKind::nkProfile, u"Neu"_s, true, u""_s },
        { TNameKind::nkProfile, u"tabs"_s, true, u""_s }, // file names keep their case
        { TNameKind::nkNewCategory, u"Projekte 2024"_s, true, u""_s },
        // Taken names keep it open.
        { TNameKind::nkProfile, u"Tabs"_s, false, u"Es existiert bereits ein Profil mit dem Namen:\r\n\"Tabs\""_s },
        { TNameKind::nkSharedProfile, u"Web"_s, false, u"Es existiert bereits ein Profil mit dem Namen:\r\n\"Web\""_s },
        { TNameKind::nkCategory, u"Web"_s, false,
          u"Es existiert bereits eine Kategorie mit diesem Namen!\r\n\"Web\""_s },
        { TNameKind::nkNewCategory, u"Web"_s, false, u"Es existiert bereits eine Kategorie mit diesem Namen!"_s },
        // An action's name is no file name, and the saved profile may replace one.
        { TNameKind::nkAction, u"a/b: \"c\""_s, true, u""_s },
        { TNameKind::nkAction, u"Tabs"_s, true, u""_s },
        { TNameKind::nkSaveProfile, u"Tabs"_s, true, u""_s },
        // Names that would leave their folder or cannot be file names.
        { TNameKind::nkProfile, u".."_s, false, u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\"..\""_s },
        { TNameKind::nkCategory, u"."_s, false, u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\".\""_s },
        { TNameKind::nkNewCategory, u"a/b"_s, false,
          u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\"a/b\""_s },
        { TNameKind::nkSaveProfile, u"../x"_s, false,
          u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\"../x\""_s },
        { TNameKind::nkSharedProfile, u"a:b"_s, false,
          u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\"a:b\""_s },
        // 250 characters fit a folder, but not with the profile extension.
        { TNameKind::nkNewCategory, longName, true, u""_s },
        { TNameKind::nkProfile, longName, false,
          u"Dieser Name kann nicht als Dateiname verwendet werden:\r\n\""_s + longName + u'"' },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, name '%2'").arg(int(c.Kind)).arg(c.Name).toStdString());
        const TNameVerdict verdict = CheckNewName(c.Kind, c.Name, taken);
        EXPECT_EQ(verdict.Accepted, c.Accepted);
        EXPECT_EQ(verdict.Message, c.Message);
    }
}

TEST(NameCheck, EachRenameModeChecksItsKindOfName)
{
    EXPECT_EQ(NameKindOf(TActionDisplayMode::admAction), TNameKind::nkAction);
    EXPECT_EQ(NameKindOf(TActionDisplayMode::admActionList), TNameKind::nkProfile);
    EXPECT_EQ(NameKindOf(TActionDisplayMode::admCategory), TNameKind::nkCategory);
    EXPECT_EQ(NameKindOf(TActionDisplayMode::admSharedProfile), TNameKind::nkSharedProfile);
}

} // namespace
} // namespace pyrax
