/*
 * Keeps the scene list that TScene constructors fill while the program starts, and hands it out
 * sorted by name. It also holds the dark-scheme flag and the window and mouse helpers that scene
 * builders and AfterShown steps call. NewWindow reads the flag when a scene builds its window, so
 * SetDarkScheme must run before any scene is built for it to take effect. Settle is the shared
 * wait: PointMouseAt and PressMouseOn both end with it so their events are handled before the next
 * step.
 */
#include "tools/gallery/gallery.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

namespace pyrax::gallery {

namespace {

// A function-local static is built on first use, so TScene objects in any file can register during
// static initialisation without depending on the order in which files are initialised.
std::vector<TSceneEntry>& registry()
{
    static std::vector<TSceneEntry> scenes;
    return scenes;
}

bool gDarkScheme = false;

} // namespace

// Each static TScene object adds one entry here; nothing checks for a name that is already
// registered, so duplicates are kept.
TScene::TScene(const char* name, TSceneBuilder builder)
{
    registry().push_back({ QString::fromUtf8(name), std::move(builder) });
}

std::vector<TSceneEntry> RegisteredScenes()
{
    // Sorts a copy, so the registry itself keeps registration order; std::sort is not stable, so
    // scenes with equal names come out in unspecified order.
    std::vector<TSceneEntry> scenes = registry();
    std::sort(scenes.begin(), scenes.end(), [](const TSceneEntry& a, const TSceneEntry& b) { return a.Name < b.Name; });
    return scenes;
}

std::unique_ptr<QWidget> TSceneContext::NewWindow() const
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    // Only the light scheme sets a colour; under the dark scheme the window keeps the palette's
    // own Window colour.
    if (!gDarkScheme) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(250, 250, 250));
        window->setPalette(palette);
    }
    return window;
}

void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Each processEvents call runs for at most 10 ms, so the loop checks the timer often;
    // Settle(50) waits at least 50 ms and returns shortly after.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void PointMouseAt(QWidget* widget, QPoint pos)
{
    // (-1, -1) is the default argument and stands for no position given, so the cursor goes to the
    // widget's centre.
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    QCursor::setPos(widget->mapToGlobal(pos));
    Settle();
}

void PressMouseOn(QWidget* widget, Qt::MouseButton button)
{
    const QPoint pos = widget->rect().center();
    PointMouseAt(widget, pos);
    const QPoint global = widget->mapToGlobal(pos);
    // The same button is passed as the event's button and as its held buttons; no release event
    // follows, so the widget stays in its pressed state for the picture.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), QPointF(global), button, button, {});
    QApplication::sendEvent(widget, &press);
    Settle();
}

bool IsDarkScheme()
{
    return gDarkScheme;
}

void SetDarkScheme(bool dark)
{
    gDarkScheme = dark;
}

} // namespace pyrax::gallery
