/*
 * Builds the translated counter texts of the main window. T registers the German texts before each
 * lookup, and a one-time static keeps that registration to a single run.
 */
#include "ui/mainwindow/filecounters.h"

#include "runtime/system/countedtext.h"
#include "runtime/system/translation.h"

namespace pyrax {
namespace {

constexpr const char16_t* kChanged = u"Geändert";
constexpr const char16_t* kFiltered = u"Gefiltert";
// "%s1" is "<changed>/<shown>"; the word takes the form of the shown count.
constexpr TCountedText kFiles{ u"%s1 Datei", u"%s1 Dateien" };

QString T(const char16_t* german)
{
    RegisterFileCounterTexts();
    return Tr(QString::fromUtf16(german));
}

} // namespace

void RegisterFileCounterTexts()
{
    // The static initialiser registers once; later calls find `done` already set and do nothing.
    static const bool done = [] {
        RegisterTexts({ kChanged, kFiltered });
        RegisterTexts({ kFiles });
        return true;
    }();
    (void)done;
}

QString ChangedCountText(bool changedKnown, int changed, int shown)
{
    // TrCounted gets `shown` as the count that picks singular or plural, and the joined
    // "<changed>/<shown>" as its %s1, so 1 of 2 reads "1/2 Dateien".
    const QString changedText = changedKnown ? QString::number(changed) : QStringLiteral("???");
    return T(kChanged) + QStringLiteral(": ")
           + TrCounted(kFiles, shown, { changedText + u'/' + QString::number(shown) });
}

QString FilteredCountText(int filtered)
{
    return T(kFiltered) + QStringLiteral(": ") + QString::number(filtered);
}

} // namespace pyrax
