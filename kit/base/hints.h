#pragma once
// The hint hook: one per application. Once running, it watches every mouse
// movement of the program and reports the name (objectName) of the control
// under the cursor, so the main window can show that control's help text.
// Inner parts (IAmInnerControl, and Qt's own "qt_..." widgets such as a
// scroll area's viewport) report the control they belong to.

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace pyrax {

// Raised when a second hint hook is created.
class EHintHookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name reported for the control `widget` under the mouse: climbing from
// inner parts to the control they belong to, the objectName of the control
// reached (empty when no parent is left). Nothing when `widget` is null or it
// or one of its parents is hidden.
std::optional<QString> HintControlName(const QWidget* widget);

class TVyxHints : public QObject {
    Q_OBJECT

public:
    // Becomes the application's hook. Throws EHintHookError ("Diese
    // Komponente darf nur einmal pro Anwendung existieren!") when one exists
    // already; that one stays the hook and keeps running.
    explicit TVyxHints(QObject* parent = nullptr);
    // Stops watching and leaves the place free for a new hook.
    ~TVyxHints() override;

    // The application's hook, or null.
    static TVyxHints* Instance();

    // Starts watching the mouse movements (the main window calls it once).
    void Run();
    bool IsRunning() const { return FRunning; }

signals:
    // The mouse moved over a control with this name (see HintControlName).
    void Hint(const QString& controlName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FRunning = false;
    // The last movement reported: one movement reaches the filter once per
    // widget it is offered to.
    quint64 FLastTimestamp = 0;
    QPoint FLastPosition{ -1, -1 };
    bool FReported = false;
};

} // namespace pyrax
