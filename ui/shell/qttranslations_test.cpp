// Qt's own dialogs follow the program's language.

#include "ui/shell/qttranslations.h"

#include "engine/config/options.h"
#include "testing/widgets.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// The caption in front of the folder list of Qt's own file dialog.
QString LookInCaption()
{
    // The non-native dialog is forced so Qt's own widgets, with the lookInLabel child, exist.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    return testing::FindChildByName<QLabel>(&dialog, u"lookInLabel"_s)->text();
}

TEST(QtTranslations, QtsFileDialogsSpeakTheProgramsLanguage)
{
    testing::TFakeDesktop desktop;
    // The program is started with no arguments before the language is switched.
    TProgramRun program{ {} };
    program.Start();
    const QString english = u"Look in:"_s;

    TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    ApplyLanguage();
    EXPECT_NE(LookInCaption(), english) << "German: Qt's own texts translated";

    TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
    ApplyLanguage();
    // Back to English, the untranslated caption shows the German translator was removed.
    EXPECT_EQ(LookInCaption(), english);

    TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    ApplyLanguage();
    // A second switch to German must install a translator again.
    EXPECT_NE(LookInCaption(), english) << "renewed at every change";
    // The caption equals the tr lookup, so it came from the installed Qt translation.
    EXPECT_EQ(QFileDialog::tr("Look in:"), LookInCaption());
}

} // namespace
} // namespace pyrax
