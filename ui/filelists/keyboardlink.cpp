#include "ui/filelists/keyboardlink.h"

#include "kit/base/accessibility.h"
#include "kit/base/focusmark.h"
#include "kit/panels/label.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace pyrax {
namespace {

// Watches one label: keys click it, its paint gets the focus mark on top.
class TKeyboardLink : public QObject {
public:
    explicit TKeyboardLink(TVYXLabel* label) : QObject(label), FLabel(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != FLabel)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            const int key = keyEvent->key();
            if (keyEvent->modifiers() == Qt::NoModifier
                && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
                FLabel->ClickByKeyboard();
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            FMark.FocusIn(static_cast<QFocusEvent*>(event));
            FLabel->update();
            return false;
        case QEvent::FocusOut:
            FLabel->update();
            return false;
        case QEvent::Paint: {
            // The label paints itself first; the mark goes on top while the
            // paint event is still being handled.
            static_cast<QObject*>(FLabel)->event(event);
            QPainter painter(FLabel);
            FMark.Draw(painter, FLabel, FLabel->rect());
            return true;
        }
        default:
            return false;
        }
    }

private:
    TVYXLabel* FLabel;
    TFocusMark FMark;
};

} // namespace

void MakeLinkKeyboardReachable(TVYXLabel* label)
{
    label->setFocusPolicy(Qt::StrongFocus);
    SetTranslatedAccessibleName(label, label->Caption());
    label->installEventFilter(new TKeyboardLink(label));
}

} // namespace pyrax
