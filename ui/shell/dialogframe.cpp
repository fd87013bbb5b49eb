/*
 * Builds the shared frame into a dialog as a vertical stack without margins or spacing: the title
 * band, the body that takes the extra height, the line and the button band. The inner margins
 * scale 12 and 8 design pixels to the screen. The parts are styled at once by their object names
 * and handed back, so the caller fills the body and the button layout.
 */
#include "ui/shell/dialogframe.h"

#include "kit/base/dpi.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "ui/shell/styler.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

TVYXPanel* NewPanel(QWidget* parent, const char* name)
{
    // Each panel is created as a child of the dialog, which takes ownership of it.
    auto* panel = new TVYXPanel(parent);
    // The object name is what the styler matches to give the panel its look.
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

TDialogFrame BuildDialogFrame(QWidget* dialog, const QString& title)
{
    TDialogFrame frame;
    auto* layout = new QVBoxLayout(dialog);
    // With no margins or spacing, the bands touch each other and the dialog's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int margin = ScaleForDpi(12);

    frame.Top = NewPanel(dialog, "pnlDialogTop");
    auto* topLayout = new QHBoxLayout(frame.Top);
    topLayout->setContentsMargins(margin, 0, margin, 0);
    frame.Status = new TVYXLabel(frame.Top);
    frame.Status->setObjectName(QStringLiteral("lblDialogStatus"));
    frame.Status->SetCaption(title);
    // Stretch 1 lets the title text fill the band's width.
    topLayout->addWidget(frame.Status, 1);
    layout->addWidget(frame.Top);

    frame.Center = NewPanel(dialog, "pnlDialogCenter");
    frame.CenterLayout = new QVBoxLayout(frame.Center);
    frame.CenterLayout->setContentsMargins(margin, margin, margin, margin);
    frame.CenterLayout->setSpacing(ScaleForDpi(8));
    // Stretch 1 gives the body all the extra height, while the other bands keep their own height.
    layout->addWidget(frame.Center, 1);

    frame.BottomLine = NewPanel(dialog, "pnlDialogBottomLine");
    layout->addWidget(frame.BottomLine);

    frame.Bottom = NewPanel(dialog, "pnlDialogBottom");
    frame.ButtonLayout = new QHBoxLayout(frame.Bottom);
    frame.ButtonLayout->setContentsMargins(margin, ScaleForDpi(8), margin, ScaleForDpi(8));
    frame.ButtonLayout->addStretch(1);
    layout->addWidget(frame.Bottom);

    // The look comes now, so a dialog built after the start looks the same.
    for (QWidget* part :
         { static_cast<QWidget*>(frame.Top), static_cast<QWidget*>(frame.Status), static_cast<QWidget*>(frame.Center),
           static_cast<QWidget*>(frame.BottomLine), static_cast<QWidget*>(frame.Bottom) })
        TStyler::StyleWidget(part);
    // The pointers refer to widgets owned by the dialog and stay valid only as long as it exists.
    return frame;
}

} // namespace pyrax
