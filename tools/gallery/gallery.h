#pragma once
// The picture gallery's scenes. A scene builds one window (a kit control in
// one of its states, later a frame or a whole window) and the gallery saves a
// PNG of it per language and DPI (scripts/screenshots.sh).
//
// A file of scenes registers each scene with a static object; nothing else
// lists them:
//
//     #include "tools/gallery/gallery.h"
//     namespace pyrax::gallery {
//     namespace {
//     const TScene kPlainPanel("kit-panel-plain", [](TSceneContext& scene) {
//         auto window = scene.NewWindow();           // a plain window, scene-named
//         auto* panel = new TVYXPanel(window.get());
//         ...
//         scene.AfterShown([panel] { PointMouseAt(panel); });  // hover state
//         return window;
//     });
//     } // namespace
//     } // namespace pyrax::gallery
//
// Scene names are file names: lower case, digits and "-", the layer first
// ("kit-...", "ui-..."). The picture is the window's client area; a scene
// that opens a popup (OpenPopup) gets the part of the screen that covers the
// window and the popup instead.

#include "runtime/system/translation.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace pyrax::gallery {

class TSceneContext {
public:
    explicit TSceneContext(TLanguageType language) : FLanguage(language) {}

    // The language of this run; the translation manager is already set to it.
    TLanguageType Language() const { return FLanguage; }
    // Sample text for a scene (not a program text): German or English.
    QString Text(const QString& german, const QString& english) const
    {
        return FLanguage == TLanguageType::lngDe ? german : english;
    }
    // A new empty window with the colour scheme's window background, a
    // lighter grey in the light scheme.
    std::unique_ptr<QWidget> NewWindow() const;

    // Runs `step` after the window is shown and laid out, before the picture;
    // steps run in the order they were given.
    void AfterShown(std::function<void()> step) { FSteps.push_back(std::move(step)); }
    // After the steps, calls `opener`, which opens a popup (a menu, a tool
    // tip) and returns it; the picture then shows the window and the popup.
    void OpenPopup(std::function<QWidget*()> opener) { FPopupOpener = std::move(opener); }

    const std::vector<std::function<void()>>& Steps() const { return FSteps; }
    const std::function<QWidget*()>& PopupOpener() const { return FPopupOpener; }

private:
    TLanguageType FLanguage;
    std::vector<std::function<void()>> FSteps;
    std::function<QWidget*()> FPopupOpener;
};

using TSceneBuilder = std::function<std::unique_ptr<QWidget>(TSceneContext&)>;

// Registers a scene when the program starts.
class TScene {
public:
    TScene(const char* name, TSceneBuilder builder);
};

struct TSceneEntry {
    QString Name;
    TSceneBuilder Builder;
};
// Every registered scene, sorted by name.
std::vector<TSceneEntry> RegisteredScenes();

// Helpers for AfterShown steps under a real X server.
// Puts the mouse cursor on the widget (its centre by default); the widget
// gets its enter event as under a real mouse.
void PointMouseAt(QWidget* widget, QPoint pos = QPoint(-1, -1));
// Presses the left (or right) mouse button on the widget's centre and keeps it held.
void PressMouseOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
// Lets the event loop run for `ms` milliseconds.
void Settle(int ms = 50);

// Whether the pictures are taken under a dark colour scheme (--scheme dark):
// the application then has a dark palette, as a platform theme sets it.
bool IsDarkScheme();
void SetDarkScheme(bool dark);

} // namespace pyrax::gallery
