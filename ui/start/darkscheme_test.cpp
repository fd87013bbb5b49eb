// Every window of the program under a dark colour scheme of the desktop: the
// main window with its places filled, each dialog, each settings frame. No
// text may read below the least contrast on what it is painted on; texts in
// the desktop's own colours on their own grounds are the desktop's choice.

#include "kit/base/textcontrast.h"
#include "ui/start/everywindow_test.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

class DarkScheme : public testing::TEveryWindowProgram {
protected:
    void SetUp() override
    {
        FLight = QApplication::palette();
        // As a platform theme hands it over: the program is running already.
        QApplication::setPalette(DarkSchemePalette());
        TWritingProgram::SetUp();
        Main = ShowFilledMainWindow();
        ASSERT_NE(Main, nullptr);
    }
    void TearDown() override
    {
        TWritingProgram::TearDown();
        QApplication::setPalette(FLight);
    }

    // The unreadable texts of `window`, each after the window's name.
    void Check(QWidget* window, const QString& name)
    {
        ++Windows;
        for (const QString& text : UnreadableTexts(window))
            Problems << name + u": "_s + text;
    }

    QWidget* Main = nullptr;
    QStringList Problems;
    int Windows = 0;

private:
    QPalette FLight;
};

// The main window holds what users found unreadable: the preview's editors,
// the title bands "Aktionen:" and "Aktionseinstellungen:", the replace
// frames' questions and the count of changed files.
TEST_F(DarkScheme, EveryTextReadsInEveryWindowAndFrame)
{
    Check(Main, u"main"_s);
    ShowEveryDialog([this](QDialog& dialog) { Check(&dialog, dialog.objectName()); });
    PlaceEveryFrame([this](QWidget& host, TSettingsFrame& frame) {
        // The drop-down buttons size themselves to the loaded choice: let
        // the layouts follow before the picture.
        QTest::qWait(20);
        Check(&host, frame.objectName());
    });
    EXPECT_GE(Windows, 200) << "the main window, the dialogs and every frame";
    EXPECT_TRUE(Problems.isEmpty()) << Problems.size() << " texts read below 4.5:1:\n"
                                    << Problems.join(u'\n').toStdString();
}

} // namespace
} // namespace pyrax
