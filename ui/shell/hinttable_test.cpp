// The hints of the controls under the mouse.

#include "ui/shell/hinttable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The cases cover two names sharing one text (btnMoveUp, btnActionUp), a name without a hint, an
// empty name, and a name in the wrong case, which finds nothing because the lookup is
// case-sensitive.
TEST(HintTable, FindsHintsByControlName)
{
    const struct {
        QString Name;
        QString Hint;
    } cases[] = {
        { u"dbtnProfile"_s, u"Ein Profil laden bzw. das aktuelle Profil speichern"_s },
        { u"btnMoveUp"_s, u"Ausgewählte Aktion nach oben verschieben"_s },
        { u"btnActionUp"_s, u"Ausgewählte Aktion nach oben verschieben"_s },
        { u"chkFindCaseSensitive"_s, u"Groß-/Kleinschreibung des Suchbegriffs beachten"_s },
        { u"chkDebugMode"_s,
          u"Debug-Modus aktivieren/deaktivieren (Vorschau der Auswirkungen jedes einzelnen Schritts)"_s },
        { u"btnStart"_s, u"Dialog zum Speichern der vorgenommenen Änderungen öffnen"_s },
        { u"pnlHeader"_s, QString() },
        { QString(), QString() },
        { u"DBTNPROFILE"_s, QString() },
    };
    for (const auto& c : cases) {
        // Names the failing case in the report, since the loop runs the same expectations for
        // every name.
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(GermanHintFor(c.Name), c.Hint);
        EXPECT_EQ(HintFor(c.Name), c.Hint); // German is the current language
    }
}

} // namespace
} // namespace pyrax
