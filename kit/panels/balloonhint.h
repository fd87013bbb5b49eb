#pragma once
// A balloon that explains a refused input next to a control: a small window
// with a bold title and a text, shown a moment after it is asked for and
// hidden again after a few seconds or at the next mouse click.

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QLabel;

namespace pyrax {

// Where a balloon of `size` goes: horizontally centred on `anchor` (a global
// point on the top edge of the control) and above it; below the control
// (`controlHeight` under the anchor) when it does not fit above; always
// inside `screen`.
QPoint PlaceBalloon(const QSize& size, const QPoint& anchor, int controlHeight, const QRect& screen);

class TBalloonHint : public QObject {
    Q_OBJECT

public:
    // A balloon for `control`, which owns it.
    explicit TBalloonHint(QWidget* control);
    ~TBalloonHint() override;

    // Delay before showing and time shown, in milliseconds (100 and 4000).
    int ShowDelay() const { return FShowTimer.interval(); }
    int HideDelay() const { return FHideTimer.interval(); }

    // Shows `title` and `text` at the middle of the control's top edge after
    // the delay; a balloon that is shown or pending is replaced. Line breaks
    // (CR LF) in the text start new lines.
    void ShowBalloon(const QString& title, const QString& text);
    // Hides the balloon and drops a pending one.
    void HideBalloon();

    // The title and text last asked for (kept after hiding).
    QString Title() const { return FTitle; }
    QString Text() const { return FText; }
    // True while shown or about to be shown.
    bool IsActive() const;
    // The balloon's window while it exists.
    QWidget* Window() const { return FWindow; }

signals:
    // The balloon has just appeared.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNow();

    QWidget* FControl;
    QPointer<QWidget> FWindow;
    QLabel* FTitleLabel = nullptr;
    QLabel* FTextLabel = nullptr;
    QTimer FShowTimer;
    QTimer FHideTimer;
    QString FTitle;
    QString FText;
};

} // namespace pyrax
