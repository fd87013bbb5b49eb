// The about window: the version and the links in the options' language.

#include "ui/options/about.h"

#include "engine/config/options.h"
#include "kit/panels/label.h"
#include "runtime/update/updatecheck.h"
#include "testing/widgets.h"
#include "ui/frames/frametesting_test.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

// Starts a full program run on a fake desktop at 96 DPI and takes the about form from the form
// registry. It checks the version line in German and English, and that each link, whether clicked
// or keyed, opens the address for the language the options hold at that moment. The fake UI
// services record opened addresses and executed dialogs, and the tests compare those records.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program.Start();
        About = FormAs<TFormAbout>(TFormId::fiAbout);
        ASSERT_NE(About, nullptr);
    }

    testing::TFakeDesktop Desktop;
    testing::TPinnedDpi Dpi{ 96 };
    TProgramRun Program{ {} };
    TFormAbout* About = nullptr;
};

TEST_F(AboutTest, ShowsTheProgramVersion)
{
    const TVersionInfoRec version = GetAppVersion();
    // The expected number is built from the same version record the program reads, as
    // major.minor.release.
    const QString number =
        u"%1.%2.%3"_s.arg(version.MajorVersion).arg(version.MinorVersion).arg(version.ReleaseVersion);
    EXPECT_TRUE(About->isWindow()) << "no host takes it";
    auto* label = testing::FindChildByName<TVYXLabel>(About, u"lblVersion"_s);
    // The dialog must be shown before the caption is read, because the label is filled only in
    // showEvent.
    ASSERT_TRUE(testing::ShowAndWait(About));
    EXPECT_EQ(label->Caption(), u"Programmversion: "_s + number);
    About->hide();

    // English takes effect at the next show, so the dialog is hidden and shown again. VersionText
    // called directly gives the same text.
    testing::TEnglishLanguage english;
    ASSERT_TRUE(testing::ShowAndWait(About));
    EXPECT_EQ(label->Caption(), u"Program version: "_s + number);
    EXPECT_EQ(TFormAbout::VersionText(), u"Program version: "_s + number);
    About->hide();
}

TEST_F(AboutTest, LinksOpenThePagesInTheOptionsLanguage)
{
    ASSERT_TRUE(testing::ShowAndWait(About));
    auto* homepage = testing::FindChildByName<TVYXLabel>(About, u"lblHomepage"_s);
    QTest::mouseClick(homepage, Qt::LeftButton, {}, homepage->rect().center());
    auto* support = testing::FindChildByName<TVYXLabel>(About, u"lblSupportPage"_s);
    support->setFocus();
    // The support link is reached by focus and Space rather than a click.
    QTest::keyClick(support, Qt::Key_Space);
    // The language option is switched only around the products click and then set back to German,
    // so one address of each language is recorded, in order.
    TOptions::Instance()->FLanguageType = TLanguageType::lngEn;
    auto* products = testing::FindChildByName<TVYXLabel>(About, u"lblProducts"_s);
    QTest::mouseClick(products, Qt::LeftButton, {}, products->rect().center());
    TOptions::Instance()->FLanguageType = TLanguageType::lngDe;
    EXPECT_EQ(Desktop.Ui->OpenedUrls, QStringList({ AboutLinkAddress(TAboutLink::alHomepage, TLanguageType::lngDe),
                                                    AboutLinkAddress(TAboutLink::alSupport, TLanguageType::lngDe),
                                                    AboutLinkAddress(TAboutLink::alProducts, TLanguageType::lngEn) }));
    EXPECT_NE(AboutLinkAddress(TAboutLink::alProducts, TLanguageType::lngDe),
              AboutLinkAddress(TAboutLink::alProducts, TLanguageType::lngEn));

    // The header's "Über..." opens it.
    ShowAbout();
    // ShowAbout runs the form as a dialog, and the fake records the form's name.
    EXPECT_EQ(Desktop.Ui->ExecutedDialogs, QStringList({ u"FormAbout"_s }));
}

} // namespace
} // namespace pyrax
