// Every window of the program under a dark colour scheme of the desktop: the
// main window with its places filled, each dialog, each settings frame. No
// text may read below the least contrast on what it is painted on; texts in
// the desktop's own colours on their own grounds are the desktop's choice.

#include "kit/base/contrast.h"
#include "kit/base/indicatorcolors.h"
#include "kit/base/textcontrast.h"
#include "ui/start/everywindow_test.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTreeView>

#include <map>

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

// What an indicator shows: the pixels of its square (the box or circle and
// the middle half of it) and the colour around it.
struct TIndicatorPicture {
    QImage Square;
    QColor Around;
};

// The most frequent colour of the image's outer ring of pixels.
QColor RingColor(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int x = 0; x < image.width(); ++x) {
        ++counts[image.pixel(x, 0)];
        ++counts[image.pixel(x, image.height() - 1)];
    }
    for (int y = 1; y + 1 < image.height(); ++y) {
        ++counts[image.pixel(0, y)];
        ++counts[image.pixel(image.width() - 1, y)];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// `square` with a margin of 2 pixels as `window` shows it.
TIndicatorPicture GrabIndicator(QWidget& window, const QRect& square)
{
    const QImage grabbed = window.grab(square.adjusted(-2, -2, 2, 2)).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = grabbed.scaled(square.size() + QSize(4, 4));
    return { image.copy(2, 2, square.width(), square.height()), RingColor(image) };
}

// The highest contrast of a pixel of `picture`'s square (of its middle half
// only: `middle`) against `against`, or against the same pixel of `other`.
double MostContrast(const TIndicatorPicture& picture, bool middle, const QColor& against, const QImage* other = nullptr)
{
    const QRect all = picture.Square.rect();
    const QRect area =
        middle ? all.adjusted(all.width() / 4, all.height() / 4, -all.width() / 4, -all.height() / 4) : all;
    double most = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor to = other ? QColor(other->pixel(x, y)) : against;
            most = std::max(most, ContrastRatio(QColor(picture.Square.pixel(x, y)), to));
        }
    }
    return most;
}

// As under a light scheme: an unchecked indicator is an outline that shows
// around an empty middle, and a checked one is marked in its middle. Empty:
// the middle stays near its ground (a light scheme's white box on a light
// panel 1.1:1, a dark scheme's box on a dark tab 1.6:1), never a dark dot on
// a light panel (15:1).
constexpr double kEmptyMiddle = 2.0;

void ExpectReadable(const TIndicatorPicture& unchecked, const TIndicatorPicture& checked, const QString& name)
{
    const std::string control = name.toStdString();
    EXPECT_GE(MostContrast(unchecked, false, unchecked.Around), kMinIndicatorContrast)
        << control << ": the unchecked outline does not show on " << unchecked.Around.name().toStdString();
    EXPECT_LT(MostContrast(unchecked, true, unchecked.Around), kEmptyMiddle)
        << control << ": the unchecked middle is filled against " << unchecked.Around.name().toStdString();
    EXPECT_GE(MostContrast(checked, true, QColor(), &unchecked.Square), kMinIndicatorContrast)
        << control << ": checked and unchecked look alike";
}

// The indicator of `button` in either state, as its window shows it; the
// window's own reactions to the state are kept out.
TIndicatorPicture ButtonIndicator(QAbstractButton& button, bool checked)
{
    const QSignalBlocker blocker(&button);
    const bool exclusive = button.autoExclusive();
    QButtonGroup* group = button.group();
    const bool groupExclusive = group && group->exclusive();
    const bool was = button.isChecked();
    button.setAutoExclusive(false);
    if (group)
        group->setExclusive(false);
    button.setChecked(checked);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    const QRect square = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, &button);
    QWidget& window = *button.window();
    const TIndicatorPicture picture =
        GrabIndicator(window, QRect(button.mapTo(&window, square.topLeft()), square.size()));
    button.setChecked(was);
    button.setAutoExclusive(exclusive);
    if (group)
        group->setExclusive(groupExclusive);
    return picture;
}

// An item's check box of `view` as the view's style paints it with the
// view's colours on the view's ground.
TIndicatorPicture ItemIndicator(QAbstractItemView& view, bool checked)
{
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.palette = view.palette();
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = checked ? Qt::Checked : Qt::Unchecked;
    option.state |= checked ? QStyle::State_On : QStyle::State_Off;
    option.state &= ~QStyle::State_HasFocus;
    const QRect square = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    QImage image(square.size() + QSize(4, 4), QImage::Format_RGB32);
    image.fill(view.palette().color(QPalette::Base));
    {
        QPainter painter(&image);
        option.rect = QRect(QPoint(2, 2), square.size());
        view.style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, &view);
    }
    return { image.copy(2, 2, square.width(), square.height()), RingColor(image) };
}

// The indicators of every shown and enabled check box and radio button of
// `window`, and of its lists with check boxes (also while they list
// nothing); how many there were.
int CheckIndicators(QWidget& window, const QString& name)
{
    int count = 0;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if ((!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) || !button->isVisible()
            || !button->isEnabled())
            continue;
        ++count;
        ExpectReadable(ButtonIndicator(*button, false), ButtonIndicator(*button, true),
                       name + u"/"_s + button->objectName());
    }
    for (QTreeView* tree : window.findChildren<QTreeView*>()) {
        if (tree->objectName() != u"JamShellTree1"_s && tree->objectName() != u"tvActions"_s)
            continue;
        ++count;
        ExpectReadable(ItemIndicator(*tree, false), ItemIndicator(*tree, true), name + u"/"_s + tree->objectName());
    }
    return count;
}

// Standard check boxes and radio buttons on the light bodies of the dialogs
// took the dark scheme's fill: an empty radio button showed as a black dot.
// The check boxes of the folder tree and of the action list lost their
// outline on the lists' dark ground.
TEST_F(DarkScheme, IndicatorsReadCheckedAndUncheckedInEveryWindow)
{
    std::map<QString, int> perWindow;
    perWindow[u"main"_s] = CheckIndicators(*Main, u"main"_s);
    ShowEveryDialog([&perWindow](QDialog& dialog) {
        perWindow[dialog.objectName()] = CheckIndicators(dialog, dialog.objectName());
    });
    // The windows whose indicators users found unreadable.
    const char16_t* const windows[] = { u"main",      u"FormOptions",    u"FormOutputConflict",
                                        u"FormTasks", u"FormFileSearch", u"FormFolderSelection" };
    for (const char16_t* window : windows)
        EXPECT_GE(perWindow[QString::fromUtf16(window)], 1) << QString::fromUtf16(window).toStdString();
}

} // namespace
} // namespace pyrax
