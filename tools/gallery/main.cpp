// The picture gallery: builds every registered scene (or those whose name
// contains --only) and saves one PNG per scene into --out. Meant to run under
// Xvfb with the xcb platform (scripts/screenshots.sh); the language is set
// through the translation manager, the DPI through the font DPI and the DPI
// that ScaleForDpi sees, a dark colour scheme through a dark application
// palette. Every text a scene's window paints below the least contrast is
// listed in FOLDER/unreadable.txt (empty when all read).
//
//   pyrax_gallery --lang de|en --dpi 96|144 [--scheme light|dark] --out FOLDER [--only TEXT] [--list]

#include "kit/base/contrast.h"
#include "kit/base/controltranslation.h"
#include "kit/base/dpi.h"
#include "kit/base/textcontrast.h"
#include "kit/panels/indicatorkeeper.h"
#include "runtime/gui/icons.h"
#include "tools/gallery/gallery.h"
#include "ui/shell/styler.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace pyrax;
using namespace pyrax::gallery;

struct TOptions {
    TLanguageType Language = TLanguageType::lngDe;
    int Dpi = 96;
    QString Out;
    QString Only;
    bool List = false;
    bool Dark = false;
};

int usage(const char* reason)
{
    std::fprintf(stderr,
                 "pyrax_gallery: %s\n"
                 "usage: pyrax_gallery --lang de|en --dpi 96|144 [--scheme light|dark] --out FOLDER [--only TEXT] "
                 "[--list]\n",
                 reason);
    return 2;
}

bool waitExposed(QWidget* widget)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        const QWindow* handle = widget->windowHandle();
        if (handle && handle->isExposed())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return false;
}

void parkMouse()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
    Settle(20);
}

// Builds the scene, shows it and takes its picture; an error text on
// failure. The texts of the window that do not read go to `unreadable`.
QString shoot(const TSceneEntry& scene, const TOptions& options, QStringList& unreadable)
{
    parkMouse();
    TSceneContext context(options.Language);
    std::unique_ptr<QWidget> window = scene.Builder(context);
    if (!window)
        return QStringLiteral("the scene built no window");
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(scene.Name);
    window->move(40, 40);
    window->show();
    if (!waitExposed(window.get()))
        return QStringLiteral("the window was never shown");
    window->activateWindow();
    Settle(100);
    for (const auto& step : context.Steps())
        step();
    Settle(50);

    QPixmap picture;
    if (context.PopupOpener()) {
        QWidget* popup = context.PopupOpener()();
        if (!popup || !waitExposed(popup))
            return QStringLiteral("the popup was never shown");
        Settle(150);
        const QRect area = window->geometry().united(popup->geometry());
        picture = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        popup->close();
    } else {
        picture = window->grab();
    }
    const QString file = QDir(options.Out).filePath(scene.Name + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(file, "PNG"))
        return QStringLiteral("could not save ") + file;
    for (const QString& text : UnreadableTexts(window.get()))
        unreadable << scene.Name + QStringLiteral(": ") + text;
    window->close();
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            options.List = true;
        } else if (arg == "--lang" && hasValue) {
            const std::string lang = argv[++i];
            if (lang != "de" && lang != "en")
                return usage("the language is de or en");
            options.Language = lang == "de" ? TLanguageType::lngDe : TLanguageType::lngEn;
        } else if (arg == "--dpi" && hasValue) {
            options.Dpi = std::atoi(argv[++i]);
            if (options.Dpi < 48 || options.Dpi > 480)
                return usage("the DPI lies between 48 and 480");
        } else if (arg == "--scheme" && hasValue) {
            const std::string scheme = argv[++i];
            if (scheme != "light" && scheme != "dark")
                return usage("the scheme is light or dark");
            options.Dark = scheme == "dark";
        } else if (arg == "--out" && hasValue) {
            options.Out = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--only" && hasValue) {
            options.Only = QString::fromLocal8Bit(argv[++i]);
        } else {
            return usage("unknown argument");
        }
    }
    if (options.Out.isEmpty() && !options.List)
        return usage("no output folder");

    // Scenes never touch the user's settings: home and XDG folders are temporary.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pyrax-gallery-XXXXXX"));
    if (!home.isValid())
        return usage("no temporary folder");
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/.runtime").constData(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/.runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The screen's DPI as a desktop without scaling reports it: fonts and
    // ScaleForDpi both follow it.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_FONT_DPI", std::to_string(options.Dpi).c_str(), 1);

    QApplication app(argc, argv);
    SetPixelsPerInchOverride(options.Dpi);
    if (options.Dark) {
        QApplication::setPalette(DarkSchemePalette());
        SetDarkScheme(true);
    }
    // The icon themes, the selection colours and the indicators exactly as the program's
    // start sets them, and no theme of the gallery's own: the pictures show
    // what the program shows.
    SetFallbackIconTheme();
    KeepHighlightsReadable();
    KeepIndicatorsReadable();
    TLanguageManager& manager = TLanguageManager::Instance();
    manager.Load(QStringLiteral(PYRAX_LANGUAGE_FILE));
    manager.SetLanguage(options.Language);

    const std::vector<TSceneEntry> scenes = RegisteredScenes();
    if (options.List) {
        for (const TSceneEntry& scene : scenes)
            std::printf("%s\n", qPrintable(scene.Name));
        return 0;
    }
    if (!QDir().mkpath(options.Out))
        return usage("cannot create the output folder");
    std::fprintf(stderr, "pyrax_gallery: %s, screen %.0f dpi, ScaleForDpi(100) = %d\n",
                 options.Language == TLanguageType::lngDe ? "de" : "en",
                 QGuiApplication::primaryScreen()->logicalDotsPerInch(), ScaleForDpi(100));
    int failures = 0;
    int saved = 0;
    QStringList unreadable;
    for (const TSceneEntry& scene : scenes) {
        if (!options.Only.isEmpty() && !scene.Name.contains(options.Only))
            continue;
        const QString error = shoot(scene, options, unreadable);
        if (!error.isEmpty()) {
            ++failures;
            std::fprintf(stderr, "%s: %s\n", qPrintable(scene.Name), qPrintable(error));
            continue;
        }
        ++saved;
    }
    std::fprintf(stderr, "pyrax_gallery: %d pictures in %s\n", saved, qPrintable(options.Out));
    QFile report(QDir(options.Out).filePath(QStringLiteral("unreadable.txt")));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&report);
        for (const QString& line : unreadable)
            out << line << '\n';
    }
    if (!unreadable.isEmpty())
        std::fprintf(stderr, "pyrax_gallery: %lld texts read below %.1f:1, listed in unreadable.txt\n",
                     static_cast<long long>(unreadable.size()), kMinTextContrast);
    return failures == 0 ? 0 : 1;
}
