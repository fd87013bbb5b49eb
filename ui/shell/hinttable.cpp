/*
 * Looks up the status-bar hint of a control by its objectName in a fixed table of German texts,
 * and gives it in the current language. The table is read into a hash on the first lookup, and
 * every text is handed to RegisterText once, on the first hint actually found, before Tr
 * translates it. Both steps use function-local statics, so each happens once however often the
 * procedures are called; lookups are exact and case-sensitive.
 */
#include "ui/shell/hinttable.h"

#include "runtime/system/translation.h"

#include <QtCore/QHash>

namespace pyrax {
namespace {

// Both members point to UTF-16 string literals with static storage, so the table owns nothing and
// needs no cleanup.
struct THint {
    const char16_t* ControlName;
    const char16_t* Text;
};

// clang-format off
const THint kHints[] = {
    { u"dbtnProfile", u"Ein Profil laden bzw. das aktuelle Profil speichern" },
    { u"dbtnAddAction", u"Neue Aktion hinzufügen" },
    { u"btnDeleteAction", u"Ausgewählte Aktion entfernen" },
    { u"btnRenameAction", u"Ausgewählte Aktion umbenennen" },
    { u"btnCopyAction", u"Ausgewählte Aktion kopieren" },
    { u"btnClearList", u"Aktionsliste leeren" },
    { u"btnMoveUp", u"Ausgewählte Aktion nach oben verschieben" },
    { u"btnActionUp", u"Ausgewählte Aktion nach oben verschieben" },
    { u"btnMoveDown", u"Ausgewählte Aktion nach unten verschieben" },
    { u"btnActionDown", u"Ausgewählte Aktion nach unten verschieben" },
    { u"chkBatchPreview", u"Änderungen in allen Dateien im Voraus berechnen" },
    { u"btnStart", u"Dialog zum Speichern der vorgenommenen Änderungen öffnen" },
    { u"btnRestore", u"Dialog zur Wiederherstellung des vorherigen Dateiinhalts öffnen" },
    { u"dbtnAddFilesFolders", u"Dateien oder Ordner zum Bearbeiten hinzufügen" },
    { u"dbtnList", u"Menü der Dateiliste anzeigen" },
    { u"chkCase", u"Groß-/Kleinschreibung des Suchbegriffs beachten" },
    { u"chkFindCaseSensitive", u"Groß-/Kleinschreibung des Suchbegriffs beachten" },
    { u"chkWholeWords", u"Suche ausschließlich nach ganzen Wörtern" },
    { u"chkFindWholeWords", u"Suche ausschließlich nach ganzen Wörtern" },
    { u"dbtnLeftFrame", u"Aktionseinstellungen als Standard speichern, laden oder zurücksetzen" },
    { u"dbtnRightFrame", u"Aktionseinstellungen als Standard speichern, laden oder zurücksetzen" },
    { u"btnFileFilter", u"Den Filter-Dialog öffnen, um Dateien von der Bearbeitung auszuschließen" },
    { u"chkFilter", u"Den Filter aktivieren bzw. deaktivieren - bei Deaktivierung muss dieser manuell wieder aktiviert werden" },
    { u"lblClearFilter", u"Alle Einträge aus der Filterliste entfernen." },
    { u"dbtnEncoding", u"Die automatisch erkannte Kodierung der ausgewählten Dateien korrigieren" },
    { u"chkJumpToFirstChange", u"Immer zum ersten Abschnitt mit Änderungen springen" },
    { u"chkVSyncScrolling", u"Texte vertikal synchron scrollen" },
    { u"dbtnPreviewDetail", u"Vorschau-Modus festlegen (Detaillierte Vorschau der Änderungen oder Standardvorschau)" },
    { u"btnOriginalCut", u"Markierten Text ausschneiden" },
    { u"btnOriginalCopy", u"Markierten Text in die Zwischenablage kopieren" },
    { u"btnPreviewCopy", u"Markierten Text in die Zwischenablage kopieren" },
    { u"btnOriginalPaste", u"Text aus der Zwischenablage einfügen" },
    { u"btnOriginalSelectAll", u"Alles auswählen" },
    { u"btnPreviewSelectAll", u"Alles auswählen" },
    { u"btnOriginalCopyAll", u"Den gesamten Text in die Zwischenablage kopieren" },
    { u"btnPreviewCopyAll", u"Den gesamten Text in die Zwischenablage kopieren" },
    { u"edtFindTerm", u"Text eingeben, der hervorgehoben werden soll" },
    { u"btnFindNext", u"Nächstes Vorkommen des Suchbegriffs markieren" },
    { u"btnFindPrev", u"Vorheriges Vorkommen des Suchbegriffs markieren" },
    { u"btnFindFirst", u"Erstes Vorkommen des Suchbegriffs markieren" },
    { u"chkFindRegex", u"Suchbegriff als (vereinfachten) regulären Ausdruck interpretieren" },
    { u"chkShowSearchOriginal", u"Bedienfeld für die Suche ein- bzw. ausblenden" },
    { u"chkShowSearchPreview", u"Bedienfeld für die Suche ein- bzw. ausblenden" },
    { u"btnActionUpLeft", u"Ausgewählte Aktion über der aktuellen Gruppe anordnen" },
    { u"btnActionUpRight", u"Ausgewählte Aktion in darüberliegende Gruppe integrieren" },
    { u"btnActionDownLeft", u"Ausgewählte Aktion unter der aktuellen Gruppe anordnen" },
    { u"btnActionDownRight", u"Ausgewählte Aktion in darunterliegende Gruppe integrieren" },
    { u"chkViewEOL", u"Kodierung der Zeilenumbrüche anzeigen" },
    { u"chkRegex", u"Eingegebenen Text als regulären Ausdruck interpretieren" },
    { u"btnSearch", u"Dialog zum Suchen von Begriffen in Dateien öffnen" },
    { u"btnOriginalZoomPlus", u"Schriftgröße in Haupttexteditoren erhöhen" },
    { u"btnOriginalZoomMinus", u"Schriftgröße in Haupttexteditoren verringern" },
    { u"chkDebugMode", u"Debug-Modus aktivieren/deaktivieren (Vorschau der Auswirkungen jedes einzelnen Schritts)" },
};
// clang-format on

const QHash<QString, QString>& HintsByName()
{
    // Built on the first call only; a control name that appeared twice would keep the later text,
    // since insert replaces an existing key.
    static const QHash<QString, QString> hints = [] {
        QHash<QString, QString> table;
        for (const THint& hint : kHints)
            table.insert(QString::fromUtf16(hint.ControlName), QString::fromUtf16(hint.Text));
        return table;
    }();
    return hints;
}

} // namespace

// The static bool makes the loop run once; later calls return at once. A text shared by several
// controls ("Alles auswählen") is passed to RegisterText once per table entry.
void RegisterHintTexts()
{
    static const bool done = [] {
        for (const THint& hint : kHints)
            RegisterText(QString::fromUtf16(hint.Text));
        return true;
    }();
    (void)done;
}

// value answers an empty QString for an unknown name or an empty one, and matching is
// case-sensitive: "DBTNPROFILE" finds nothing.
QString GermanHintFor(const QString& controlName)
{
    return HintsByName().value(controlName);
}

QString HintFor(const QString& controlName)
{
    const QString german = GermanHintFor(controlName);
    // A control without a hint returns here, before any registration or translation is done.
    if (german.isEmpty())
        return {};
    // Ensures every hint has gone to RegisterText before the first one is translated.
    RegisterHintTexts();
    return Tr(german);
}

} // namespace pyrax
