// Every kind of drop-down as a screen reader hears it over the AT-SPI bus:
// named by its label, the entry it shows readable as its text, its entries
// the items of its list with the chosen one selected, before and while the
// list is open. A table over the frames and windows that hold drop-downs,
// Qt's own file dialog among them.

#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"
#include "ui/atspi/busprogram_test.h"
#include "ui/frames/framemanager.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;
using P = TOperationPartType;
using testing::TAtspiRef;
using testing::TAtspiState;

const QString kComboBox = u"combo box"_s;
// A screen reader's question gets its answer at once; a second is generous.
constexpr int kPromptMs = 1000;

// What a drop-down holds: its shown entry, every entry's text in order (a
// submenu's entries after its own), the chosen entry's text.
struct TChoice {
    QString Shown;
    QStringList Entries;
    QString Chosen;
};

void AddEntries(const TPmItemDataList& items, const TPmItemData* chosen, TChoice& choice)
{
    for (const TPmItemData& item : items) {
        const QString text = item.Literal ? item.Caption : Tr(item.Caption);
        if (item.IsDelimiter())
            continue;
        choice.Entries << text;
        if (&item == chosen)
            choice.Chosen = text;
        AddEntries(item.List, chosen, choice);
    }
}

TChoice HeldBy(QWidget* control)
{
    TChoice choice;
    if (auto* button = qobject_cast<TBasicButton*>(control)) {
        choice.Shown = button->ShownText();
        AddEntries(button->Items(), button->Items().GetItemDataById(button->TextId()), choice);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        choice.Shown = combo->currentText();
        for (int i = 0; i < combo->count(); ++i)
            choice.Entries << combo->itemText(i);
        choice.Chosen = combo->currentText();
    } else {
        ADD_FAILURE() << "not a drop-down: " << control->metaObject()->className();
    }
    return choice;
}

// What a screen reader hears of the drop-down.
struct THeard {
    bool Found = false;
    bool HasText = false;
    QString Text;
    QStringList Entries;
    QStringList Selected;
    bool Expanded = false;
};

class BusDropDowns : public testing::TBusProgram {
protected:
    // The items below `parent` in order, nested ones after their parent.
    static void HearItems(const TAtspiRef& parent, THeard& heard)
    {
        for (const TAtspiRef& item : Bus().Children(parent)) {
            if (Bus().RoleName(item) != u"list item"_s)
                continue;
            const QString name = Bus().Name(item);
            heard.Entries << name;
            if (Bus().HasState(item, TAtspiState::Selected))
                heard.Selected << name;
            HearItems(item, heard);
        }
    }

    static THeard Hear(const TAtspiRef& combo)
    {
        THeard heard;
        heard.Found = !combo.IsNull();
        if (!heard.Found)
            return heard;
        heard.HasText = Bus().Interfaces(combo).contains(u"org.a11y.atspi.Text"_s);
        heard.Text = Bus().Text(combo);
        heard.Expanded = Bus().HasState(combo, TAtspiState::Expanded);
        for (const TAtspiRef& child : Bus().Children(combo)) {
            if (Bus().RoleName(child) == u"list"_s) {
                HearItems(child, heard);
                break;
            }
        }
        return heard;
    }

    // Checks the drop-down `control`, called `name`, over the bus as it shows
    // and with its list opened by the tool.
    void CheckChoice(QWidget* control, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(control->isVisible());
        const TChoice held = HeldBy(control);
        ASSERT_FALSE(held.Shown.isEmpty());
        ASSERT_FALSE(held.Chosen.isEmpty());

        THeard closed;
        THeard open;
        // Qt's file dialog fills its folder list as it opens.
        TChoice heldOpen;
        testing::TAtspiActionCall opening;
        testing::RunBesideEventLoop([&] {
            const TAtspiRef combo = FindShowing(App(), name, kComboBox);
            closed = Hear(combo);
            if (combo.IsNull())
                return;
            // The program may still be busy with the window (a list filled
            // again after a file check disables its controls for a moment).
            const QDeadlineTimer offered(10000);
            while (!Bus().ActionNames(combo).contains(u"ShowMenu"_s) && !offered.hasExpired())
                QThread::msleep(20);
            opening = Bus().DoAction(combo, u"ShowMenu"_s, kPromptMs);
            const QDeadlineTimer deadline(10000);
            while (!Bus().HasState(combo, TAtspiState::Expanded) && !deadline.hasExpired())
                QThread::msleep(20);
            testing::RunOnMainThread([&] { heldOpen = HeldBy(control); });
            open = Hear(combo);
        });
        ASSERT_TRUE(closed.Found) << "no showing combo box of that name on the bus";
        EXPECT_TRUE(closed.HasText) << "the Text interface";
        EXPECT_EQ(closed.Text, held.Shown);
        EXPECT_EQ(closed.Entries, held.Entries);
        EXPECT_EQ(closed.Selected, QStringList{ held.Chosen });
        EXPECT_FALSE(closed.Expanded);

        EXPECT_TRUE(opening.Replied) << opening.Error.toStdString();
        EXPECT_TRUE(open.Expanded) << "the list did not open";
        EXPECT_EQ(open.Text, heldOpen.Shown);
        EXPECT_EQ(open.Entries, heldOpen.Entries);
        EXPECT_EQ(open.Selected, QStringList{ heldOpen.Chosen });

        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    }

    // Shows the settings frame of `part`, loaded with its part's data as
    // the action editor shows it, in a window of its own; runs `check` on it.
    static void WithFrame(P part, const std::function<void(QWidget* frame)>& check)
    {
        TFrames* frames = TFrames::Instance();
        ASSERT_NE(frames, nullptr);
        TSettingsFrame* frame = frames->Frame(part);
        ASSERT_NE(frame, nullptr);
        QWidget host;
        host.resize(900, 500);
        new QVBoxLayout(&host);
        frames->PlaceFrame(frame, &host);
        if (const std::unique_ptr<TSerData> values = CreateSerData(part))
            frame->Load(*values);
        ASSERT_TRUE(testing::ShowAndWait(&host));
        check(frame);
        frames->PlaceFrame(frame, nullptr);
    }
};

// The drop-downs of the action editor's frames: the occurrence and its
// direction, a shift's direction, the CSV delimiter, the new code page (in
// submenus by group).
TEST_F(BusDropDowns, SettingsFramesTellTheirChoice)
{
    struct Case {
        P Part;
        const char16_t* Control;
        // Its name: the label's text (German), or none when it is named by
        // the entry it shows.
        const char16_t* Name;
    };
    const Case cases[] = {
        { P::optMoveText, u"dbtnOcrType", u"Richtung:" },
        { P::optChangeCaseOfText, u"dbtnMainType", nullptr },
        { P::optMoveTextToLeftOrRight, u"dbtnType", u"Richtung:" },
        { P::optCsv, u"dbtnDelim", u"Trennzeichen:" },
        { P::optChangeEncoding, u"dbtnType", u"Neue Kodierung" },
    };
    for (const Case& c : cases) {
        WithFrame(c.Part, [&](QWidget* frame) {
            auto* control = testing::FindChildByName<TBasicButton>(frame, QString::fromUtf16(c.Control));
            ASSERT_NE(control, nullptr);
            CheckChoice(control, c.Name ? Tr(QString::fromUtf16(c.Name)) : control->ShownText());
        });
    }
}

// The files window's code page of the chosen files.
TEST_F(BusDropDowns, TheFilesWindowTellsTheDetectedCodePage)
{
    QWidget* main = ShowFilledMainWindow();
    ASSERT_NE(main, nullptr);
    testing::FindChildByName<QTabWidget>(main, u"pcBottomArea"_s)
        ->setCurrentWidget(testing::FindChildByName<QWidget>(main, u"tbsFiles"_s));
    auto* files = testing::FindChildByName<QAbstractItemView>(main, u"lvFiles"_s);
    files->setCurrentIndex(files->model()->index(0, 1));
    files->selectionModel()->select(files->currentIndex(),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    auto* encoding = testing::FindChildByName<TBasicButton>(main, u"dbtnEncoding"_s);
    // Selecting a file plans its preview, which enables and disables the
    // window's controls as it runs: the tool asks once it has ended.
    ASSERT_TRUE(WaitFor([&] { return Idle() && encoding->isEnabled(); }));
    CheckChoice(encoding, Tr(u"Erkannte Kodierung ändern:"_s));
}

// The options' language list, in either language.
TEST_F(BusDropDowns, TheOptionsTellTheLanguage)
{
    for (const TLanguageType language : { TLanguageType::lngDe, TLanguageType::lngEn }) {
        TOptions::Instance()->FLanguageType = language;
        ApplyLanguage();
        int checked = 0;
        Desktop.Ui->OnExec = [&](QDialog& dialog) {
            ASSERT_TRUE(testing::ShowAndWait(&dialog));
            CheckChoice(testing::FindChildByName<QComboBox>(&dialog, u"cbLngTypes"_s), Tr(u"Sprache:"_s));
            ++checked;
        };
        Desktop.Ui->DialogResult = QDialog::Rejected;
        ShowOptionsDialog(-1);
        EXPECT_EQ(checked, 1);
    }
    Desktop.Ui->OnExec = nullptr;
}

// The dialog that saves the free text is Qt's own file dialog with the code
// page list below: that list and Qt's own lists (the folder, the file type)
// tell their choice too.
TEST_F(BusDropDowns, TheTextSaveDialogTellsItsLists)
{
    TTextSaveRequest request;
    request.Title = u"Bearbeiteten Text speichern"_s;
    request.StartPath = Dir.path();
    request.Filters = QStringList{ u"Textdateien (*.txt)"_s, u"Alle Dateien (*)"_s };
    request.DefaultSuffix = u"txt"_s;
    request.Encodings = QStringList{ u"Westeuropäisch (Windows)"_s, u"Unicode (UTF-8)"_s, u"Unicode (UTF-16 LE)"_s };
    request.SelectedEncoding = 1;
    int lists = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
            if (!combo->isVisible())
                continue;
            const QString name = QAccessible::queryAccessibleInterface(combo)->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << combo->objectName().toStdString();
            CheckChoice(combo, name);
            ++lists;
        }
        dialog->reject();
    });
    TDesktopUiServices().GetTextSaveFile(nullptr, request);
    EXPECT_GE(lists, 3) << "the code page, the folder and the file type";
}

} // namespace
} // namespace pyrax
