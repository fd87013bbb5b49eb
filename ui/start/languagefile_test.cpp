// The translation file translates every text of the windows: the texts each
// window registers and the captions of their controls, as the translation
// walk finds them.

#include "engine/config/pathes.h"
#include "kit/base/controltranslation.h"
#include "kit/panels/label.h"
#include "runtime/system/translation.h"
#include "testing/translationgaps.h"
#include "testing/widgets.h"
#include "ui/filelists/folderselectionlist.h"
#include "ui/shell/crashhandler.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/fileadding.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/uiservices.h"
#include "ui/start/program.h"

#include <QtCore/QFile>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

// Controls whose text the code sets each time (counts, progress): the walk
// would record whatever they show.
const char* const kCodeTextControls[] = { "lblFileCount",  "lblFilteredCount", "lblDescr",
                                          "lblOccurences", "btnFileFilter",    "lblTextOrType" };

TEST(WindowLanguageFile, TranslatesEveryTextOfTheWindows)
{
    testing::TFakeDesktop desktop;
    testing::TPinnedDpi dpi(96);
    TProgram program({});
    program.Start();

    TLanguageManager probe;
    for (int i = 0; i < kFormCount; ++i) {
        // The windows of the program, the embedded ones inside the main window.
        QWidget* window = Form(static_cast<TFormId>(i));
        if (!window || !window->isWindow())
            continue;
        for (const char* name : kCodeTextControls) {
            for (auto* label : window->findChildren<TCustomVYXLabel*>(QString::fromLatin1(name)))
                label->SetCaption(QString());
            for (auto* button : window->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
                button->setText(QString());
        }
        AddControlProperties(window, probe);
    }
    // Texts registered by the code (messages, menus built in code).
    RegisterCrashTexts();
    RegisterFileAddingTexts();
    RegisterFolderSelectionListTexts();
    RegisterUiServiceTexts();
    QStringList texts = probe.RegisteredTexts() + TLanguageManager::Instance().RegisteredTexts();
    texts.removeDuplicates();

    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE)));
    const QStringList missing = testing::MissingEnglishItems(file, texts);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts of the windows have no English text; add:\n"
                                   << missing.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
