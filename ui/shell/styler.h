#pragma once
// The colour styler: the look of the parts that every dialog shares (title
// band pnlDialogTop with lblDialogStatus, body pnlDialogCenter, line
// pnlDialogBottomLine, button band pnlDialogBottom, and a few framed panels),
// chosen by the control's objectName. One table serves the whole
// application: the styler styles every window that exists when UpdateDialogs
// runs and, from then on, every widget of such a name as Qt polishes it
// before it is first shown, so a dialog built later looks the same.
//
// The panels are the kit's gradient panels, which paint themselves; a Qt
// style sheet cannot reach their gradients, so the table sets their
// properties directly. Main thread only.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QPalette>

class QWidget;

namespace pyrax {

class TjqCheckBoxStyler;

enum class TColorStyle { csDefault };

class TStyler : public QObject {
public:
    // Style csDefault; styles nothing until UpdateDialogs.
    TStyler();
    ~TStyler() override;

    // The program-wide styler (the data module's), or null.
    static TStyler* Instance();

    TColorStyle ColorStyle() const { return FColorStyle; }
    void SetColorStyle(TColorStyle style) { FColorStyle = style; }

    // Styles every widget of every window now and every widget polished later.
    void UpdateDialogs();

    // Styles `widget` when its objectName is in the table; true when it was.
    static bool StyleWidget(QWidget* widget);
    // Whether the table has a style for `objectName`.
    static bool HasStyle(const QString& objectName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TColorStyle FColorStyle = TColorStyle::csDefault;
    bool FWatching = false;
};

// `palette` with the selection colour (Highlight) of each colour group moved
// the least way towards black or white that lets the selected text
// (HighlightedText) read on it at kMinTextContrast, also where a style shades
// it: `shading` is how much lighter (under light text; darker under dark
// text) a style paints it at most, as QColor::lighter takes it (Fusion's
// selected rows: 102). Groups that read already keep their colours exactly.
QPalette WithReadableHighlights(const QPalette& palette, int shading = 104);

// Keeps the application's palette at WithReadableHighlights, and the
// progress bars' at the shading of their chunk: at once and
// after every change of the palette, also when the desktop switches its
// colour scheme. The program's start calls it before any window is made.
void KeepHighlightsReadable();

// Gives the switches of the header and of the preview's find bars their
// checked look: light blue, so that a switch that is on stands out from one
// that is off.
void StyleCheckedSwitches(TjqCheckBoxStyler& styler);

} // namespace pyrax
