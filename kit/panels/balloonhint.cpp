/*
 * Shows a delayed, tool-tip-styled balloon with a bold title and plain text above or below a
 * control. ShowBalloon stores the texts and starts the show timer. ShowNow builds the frameless
 * window on first use, fills and places it, installs an application event filter and starts the
 * hide timer. HideBalloon stops both timers, removes the filter and hides the window; the hide
 * timer, any mouse press or a caller can trigger it.
 */
#include "kit/panels/balloonhint.h"

#include "kit/base/dpi.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pyrax {

namespace {

// These set the delay before ShowNow runs and how long the balloon stays before HideBalloon.
constexpr int kShowDelayMs = 100;
constexpr int kHideDelayMs = 4000;
// The space between the control's edge and the balloon.
constexpr int kGap = 2;

QString DisplayLines(const QString& text)
{
    QString lines = text;
    // CRLF becomes LF, so each line break counts only once in the label.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines.trimmed();
}

} // namespace

QPoint PlaceBalloon(const QSize& size, const QPoint& anchor, int controlHeight, const QRect& screen)
{
    // The balloon is centred on the anchor and sits kGap above it. For example, a 100×40 balloon
    // at anchor (500, 300) goes to (450, 258).
    int x = anchor.x() - size.width() / 2;
    int y = anchor.y() - kGap - size.height();
    // Without room above, it flips below the control, at anchor y + control height + gap.
    if (y < screen.top())
        y = anchor.y() + controlHeight + kGap;
    // QRect::right() is left + width − 1, hence the +1. The max keeps the upper bound from
    // dropping below the lower one when the balloon is larger than the screen, which pins it to
    // the left or top edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

// The QObject parent is the control, so this object is deleted with it. The window has no parent
// and is deleted in the destructor.
TBalloonHint::TBalloonHint(QWidget* control) : QObject(control), FControl(control)
{
    FShowTimer.setSingleShot(true);
    FShowTimer.setInterval(kShowDelayMs);
    FHideTimer.setSingleShot(true);
    FHideTimer.setInterval(kHideDelayMs);
    connect(&FShowTimer, &QTimer::timeout, this, &TBalloonHint::ShowNow);
    connect(&FHideTimer, &QTimer::timeout, this, &TBalloonHint::HideBalloon);
}

TBalloonHint::~TBalloonHint()
{
    // During shutdown the application object may already be gone, so the filter is removed only if
    // it still exists.
    if (qApp)
        qApp->removeEventFilter(this);
    delete FWindow;
}

void TBalloonHint::ShowBalloon(const QString& title, const QString& text)
{
    FTitle = title;
    FText = text;
    // A visible balloon is hidden and the delay restarts, so repeated calls show only the latest
    // texts.
    FHideTimer.stop();
    if (FWindow)
        FWindow->hide();
    FShowTimer.start();
}

void TBalloonHint::HideBalloon()
{
    FShowTimer.stop();
    FHideTimer.stop();
    qApp->removeEventFilter(this);
    if (FWindow)
        FWindow->hide();
}

bool TBalloonHint::IsActive() const
{
    // The balloon counts as active both while waiting to show and while visible.
    return FShowTimer.isActive() || (FWindow && FWindow->isVisible());
}

void TBalloonHint::ShowNow()
{
    // A control that is hidden when the delay ends gets no balloon, and the hide timer does not
    // start.
    if (!FControl->isVisible())
        return;
    if (!FWindow) {
        // As a top-level ToolTip window it floats over other windows, and WA_ShowWithoutActivating
        // leaves the focus where it is.
        auto* frame = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        frame->setFrameShape(QFrame::Box);
        frame->setAttribute(Qt::WA_ShowWithoutActivating);
        frame->setBackgroundRole(QPalette::ToolTipBase);
        frame->setForegroundRole(QPalette::ToolTipText);
        frame->setPalette(QToolTip::palette());
        frame->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(frame);
        const int margin = ScaleForDpi(6);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(ScaleForDpi(3));
        FTitleLabel = new QLabel(frame);
        QFont bold = FTitleLabel->font();
        bold.setBold(true);
        FTitleLabel->setFont(bold);
        FTextLabel = new QLabel(frame);
        // Plain text format keeps markup in the texts from being rendered.
        FTextLabel->setTextFormat(Qt::PlainText);
        FTitleLabel->setTextFormat(Qt::PlainText);
        layout->addWidget(FTitleLabel);
        layout->addWidget(FTextLabel);
        FWindow = frame;
    }
    FTitleLabel->setText(DisplayLines(FTitle));
    FTextLabel->setText(DisplayLines(FText));
    // adjustSize fits the window to the new texts before placement reads its size.
    FWindow->adjustSize();
    // The anchor is the control's top centre in global coordinates.
    const QPoint anchor = FControl->mapToGlobal(QPoint(FControl->width() / 2, 0));
    const QScreen* screen = FControl->screen();
    // Without a screen, a 10000-pixel square centred on the anchor is used, so placement barely
    // constrains the position.
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor - QPoint(5000, 5000), QSize(10000, 10000));
    FWindow->move(PlaceBalloon(FWindow->size(), anchor, FControl->height(), area));
    FWindow->show();
    FWindow->raise();
    // The filter sees the application's events only while the balloon shows.
    qApp->installEventFilter(this);
    FHideTimer.start();
    emit Shown();
}

bool TBalloonHint::eventFilter(QObject*, QEvent* event)
{
    // Any mouse press anywhere hides the balloon, and returning false lets the press still reach
    // its target.
    if (event->type() == QEvent::MouseButtonPress)
        HideBalloon();
    return false;
}

} // namespace pyrax
