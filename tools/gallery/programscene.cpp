#include "tools/gallery/programscene.h"

#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/start/program.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace pyrax::gallery {

TProgram* StartSceneProgram(TSceneContext& scene, const std::function<void(TOptions&)>& adjust)
{
    // Every scene starts as a first start does: the window sizes a scene
    // before it stored (a narrow main window, say) must not carry over.
    QFile::remove(GetPathes().OfFile.Settings);
    auto* program = new TProgram({});
    program->Start();
    if (TOptions* options = TOptions::Instance()) {
        options->FLanguageType = scene.Language();
        if (adjust)
            adjust(*options);
    }
    ApplyLanguage();
    return program;
}

void EndProgramWith(QObject* window, TProgram* program)
{
    QObject::connect(window, &QObject::destroyed,
                     [program] { QTimer::singleShot(0, qApp, [program] { delete program; }); });
}

std::unique_ptr<QWidget> ProgramMainWindow(TSceneContext& scene)
{
    TProgram* program = StartSceneProgram(scene);
    TFormMain* main = program->MainWindow();
    EndProgramWith(main, program);
    return std::unique_ptr<QWidget>(main);
}

} // namespace pyrax::gallery
