// The main window as narrow as it goes, in German and in English at 96 and
// 144 DPI: every control of the window and of every option's settings frame
// lies whole inside its parent, and no part of the action editor needs to
// scroll sideways while the other has room.

#include "ui/actions/actionsettingswindow.h"

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/operations/operationtexts.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"
#include "testing/widgets.h"
#include "ui/frames/frametesting_test.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/start/program.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

using testing::CutControls;
using testing::FindChildByName;

struct TLook {
    double Dpi;
    TLanguageType Language;
};

void PrintTo(const TLook& look, std::ostream* os)
{
    *os << (look.Language == TLanguageType::lngDe ? "German" : "English") << " at " << look.Dpi << " DPI";
}

class NarrowMainWindow : public ::testing::TestWithParam<TLook> {
protected:
    void SetUp() override
    {
        Dpi.emplace(GetParam().Dpi);
        if (GetParam().Language == TLanguageType::lngEn)
            English.emplace();
        Program = std::make_unique<TProgram>(QStringList{});
        Program->Start();
        TOptions::Instance()->FLanguageType = GetParam().Language;
        TOptions::Instance()->FConfirmClearActionList = false;
        ApplyLanguage();
        Main = Program->MainWindow();
        ASSERT_NE(Main, nullptr);
        // 900 pixels where the window's minimum allows it (1100 design pixels).
        Main->resize(900, 0);
        ASSERT_TRUE(testing::ShowAndWait(Main));
        auto* pages = FindChildByName<QTabWidget>(Main, u"pcBottomArea"_s);
        pages->setCurrentWidget(FindChildByName<QWidget>(Main, u"tbsActions"_s));
        Settings = FormAs<TFormActionSettings>(TFormId::fiActionSettings);
        ASSERT_NE(Settings, nullptr);
    }
    void TearDown() override
    {
        Program.reset();
        QFile::remove(GetPathes().OfFile.Settings);
        QFile::remove(GetPathes().OfFile.DefaultValues);
        English.reset();
    }

    // The cut controls of the whole window, and the parts that scroll
    // sideways, one a line; empty when everything is whole.
    std::string CutNow()
    {
        // Sizes settle over a few turns of the event loop (each level of the
        // window asks the one above it to lay out again).
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        // The window is as low as it goes: its editors and lists scroll, so
        // only widths are measured against what the controls need.
        QStringList cut = CutControls(Main, Qt::Horizontal);
        for (const TFormActionSettings::TPart* part : { &Settings->Left(), &Settings->Right() }) {
            if (part->Panel->isVisible() && part->Scroll->horizontalScrollBar()->isVisible())
                cut << part->Panel->objectName() + u": scrolls sideways"_s;
        }
        return cut.join(u'\n').toStdString();
    }

    // Chooses every entry of every drop-down of the frame on `side` in turn
    // (a kind of range, a direction...): each shows other controls.
    void ChooseEveryEntry(TFrameType side, const std::string& where)
    {
        const TFormActionSettings::TPart& part = side == TFrameType::tftLeft ? Settings->Left() : Settings->Right();
        QList<QPointer<TVYXDropDownButton>> buttons;
        for (TVYXDropDownButton* button : part.FrameHost->findChildren<TVYXDropDownButton*>())
            buttons << button;
        for (const QPointer<TVYXDropDownButton>& button : buttons) {
            if (!button || !button->isVisible())
                continue;
            QList<int> ids;
            for (const TPmItemData& item : button->Items()) {
                if (item.ID >= 0)
                    ids << item.ID;
            }
            for (const int id : ids) {
                if (!button || !button->isVisible() || !button->TriggerMenuItem(id))
                    break;
                EXPECT_EQ(CutNow(), "") << where << ", " << button->objectName().toStdString() << " entry " << id;
            }
        }
    }

    testing::TFakeDesktop Desktop;
    std::optional<testing::TPinnedDpi> Dpi;
    std::optional<testing::TEnglishLanguage> English;
    std::unique_ptr<TProgram> Program;
    TFormMain* Main = nullptr;
    TFormActionSettings* Settings = nullptr;
};

TEST_P(NarrowMainWindow, EveryOptionOfEveryOperationShowsItsControlsWhole)
{
    EXPECT_EQ(CutNow(), "") << "the empty window";
    TOpActionList& actions = *TOpActionList::Instance();
    for (int ordinal = 1;; ++ordinal) {
        const std::optional<TOperationType> op = OperationTypeFromOrdinal(ordinal);
        if (!op)
            break;
        if (IsReservedOperation(*op))
            continue;
        actions.InsertNewAction(*op);
        const QString operation = GetOperationTypeText(*op);
        EXPECT_EQ(CutNow(), "") << operation.toStdString();
        for (const TFrameType side : { TFrameType::tftLeft, TFrameType::tftRight }) {
            const TPartTypeRange parts =
                GetPartTypes(*op, side == TFrameType::tftLeft ? TPartSide::Left : TPartSide::Right);
            for (int part = static_cast<int>(parts.First); !parts.Empty() && part <= static_cast<int>(parts.Last);
                 ++part) {
                const auto partType = static_cast<TOperationPartType>(part);
                Settings->ChoosePartType(side, partType);
                const std::string where = operation.toStdString() + ", " + GetOpPartTypeName(partType).toStdString();
                EXPECT_EQ(CutNow(), "") << where;
                ChooseEveryEntry(side, where);
            }
        }
        actions.ClearList();
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndDpis, NarrowMainWindow,
                         ::testing::Values(TLook{ 96, TLanguageType::lngDe }, TLook{ 96, TLanguageType::lngEn },
                                           TLook{ 144, TLanguageType::lngDe }, TLook{ 144, TLanguageType::lngEn }),
                         [](const ::testing::TestParamInfo<TLook>& look) {
                             return std::string(look.param.Language == TLanguageType::lngDe ? "German" : "English")
                                    + std::to_string(static_cast<int>(look.param.Dpi));
                         });

} // namespace
} // namespace pyrax
