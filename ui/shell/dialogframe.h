#pragma once
// The layout every dialog shares: the title band pnlDialogTop with its text
// lblDialogStatus, the body pnlDialogCenter, the line pnlDialogBottomLine and
// the button band pnlDialogBottom. The colour styler gives them their look by
// these names; a dialog fills the body and the button band.

#include <QtCore/QString>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace pyrax {

class TVYXLabel;
class TVYXPanel;

struct TDialogFrame {
    TVYXPanel* Top = nullptr;
    TVYXLabel* Status = nullptr;
    TVYXPanel* Center = nullptr;
    QVBoxLayout* CenterLayout = nullptr;
    TVYXPanel* BottomLine = nullptr;
    TVYXPanel* Bottom = nullptr;
    // Right-aligned buttons: add them after the stretch that leads it.
    QHBoxLayout* ButtonLayout = nullptr;
};

// Builds the four parts into `dialog` (which must have no layout yet), the
// title band showing `title`.
TDialogFrame BuildDialogFrame(QWidget* dialog, const QString& title);

} // namespace pyrax
