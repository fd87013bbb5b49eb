// Every window of the program as a screen reader meets it, through Qt's
// accessibility interfaces, in German and in English: the main window with
// its places filled, each dialog on each of its pages, each settings frame.
// A walk fails on a window that is not a window or dialog named by its
// title, a control the keyboard can focus that has no name, a role that
// says nothing of it, or the name of another such control in its context
// (the nearest window, page or named group, which a screen reader tells as
// the focus enters it), a name that stays German in English, a painted label
// that tells no text, a button a tool cannot press, a drop-down that does
// not tell its chosen entry as its text, and an editor whose text interface
// does not answer every offset of a small text and its end. What reaches
// the AT-SPI bus is tested over it (ui/atspi/).

#include "engine/actions/actionlist.h"
#include "engine/config/options.h"
#include "kit/edits/memo.h"
#include "kit/panels/label.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/shell/formaccess.h"
#include "ui/start/everywindow_test.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAccessible>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <utility>

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// A small text for every editor: a line break, a character of three UTF-8
// bytes and one of two UTF-16 units.
const QString kEditorSample = u"Ab\r\n€𝄞x"_s;

QString PathOf(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(u"qt_"))
            names.prepend(name);
        if (w->isWindow())
            break;
    }
    return names.join(u'/') + u" ("_s + QString::fromLatin1(widget->metaObject()->className()) + u')';
}

// The status text shows the state being worked on; after a language change
// the next tick shows it in the new language, the one before fades away.
bool ShowsPassingText(const QWidget* widget)
{
    return widget->objectName() == u"lblDescr";
}

// Whether a screen reader tells `face` when the focus enters it from outside:
// a window, a page, a named group.
bool TellsContext(QAccessibleInterface* face)
{
    const QAccessible::Role role = face->role();
    const bool container = role == QAccessible::Window || role == QAccessible::Dialog
                           || role == QAccessible::AlertMessage || role == QAccessible::Grouping
                           || role == QAccessible::PageTab;
    return container && !face->text(QAccessible::Name).trimmed().isEmpty();
}

// Roles the bus shows as a filler, a panel or an unknown object: they say
// nothing of a focus stop.
bool IsVagueRole(QAccessible::Role role)
{
    return role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Grouping
           || role == QAccessible::Pane;
}

bool ActsAsButton(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::RadioButton
           || role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown || role == QAccessible::Link;
}

// Whether a tool can press (or toggle, or open) a control of `role`.
bool CanPress(QAccessibleInterface* face)
{
    QAccessibleActionInterface* actions = face->actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    if (names.contains(QAccessibleActionInterface::pressAction()))
        return true;
    const QAccessible::Role role = face->role();
    if (role == QAccessible::RadioButton || role == QAccessible::CheckBox)
        return names.contains(QAccessibleActionInterface::toggleAction());
    if (role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown)
        return names.contains(QAccessibleActionInterface::showMenuAction());
    return false;
}

class TScreenReaderWalk {
public:
    // The names each control had in German, to find those that stay so.
    using TNames = QHash<QString, QString>;

    // A walk in German records the names; one in English compares them.
    explicit TScreenReaderWalk(TLanguageType language, TNames* german) : FLanguage(language), FGerman(german) {}

    // Checks that the program's window `window` is a window, a dialog or a
    // message to assistive tools, named by its title.
    void CheckWindow(QWidget* window)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
        const QAccessible::Role role = face ? face->role() : QAccessible::NoRole;
        if (role != QAccessible::Window && role != QAccessible::Dialog && role != QAccessible::AlertMessage)
            Problem(window, u"a window of the role %1"_s.arg(role));
        if (!face || face->text(QAccessible::Name) != window->windowTitle() || window->windowTitle().isEmpty())
            Problem(window, u"a window not named by its title"_s);
    }

    // Walks `window` as it shows, then once more for every other page of
    // each page control inside it.
    void WalkWindow(QWidget* window)
    {
        WalkShown(window);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                if (page == current)
                    continue;
                tabs->setCurrentIndex(page);
                WalkShown(window);
            }
            tabs->setCurrentIndex(current);
        }
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            if (qobject_cast<QTabWidget*>(stack->parentWidget()))
                continue;
            const int current = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                if (page == current)
                    continue;
                stack->setCurrentIndex(page);
                WalkShown(window);
            }
            stack->setCurrentIndex(current);
        }
        ++FWindows;
    }

    QStringList Problems() const
    {
        QStringList problems(FProblems.begin(), FProblems.end());
        problems.sort();
        return problems;
    }
    int Windows() const { return FWindows; }
    int Editors() const { return static_cast<int>(FEditors.size()); }

private:
    void WalkShown(QWidget* window)
    {
        FNamed.clear();
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window))
            Visit(face, window);
    }

    // `context`: the nearest ancestor a screen reader tells as the focus
    // enters it (a window, a named group or page), or the walked window.
    void Visit(QAccessibleInterface* face, const QWidget* context)
    {
        auto* widget = qobject_cast<QWidget*>(face->object());
        if (!widget || !widget->isVisible())
            return;
        Check(face, widget);
        CheckTold(face, widget, context);
        if (TellsContext(face))
            context = widget;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            // Rows and cells of lists come from their item models: only
            // controls are walked.
            if (child && qobject_cast<QWidget*>(child->object()))
                Visit(child, context);
        }
    }

    // A focus stop says what it is, and no other one in its context has its
    // name. A page control's tabs are named by the page they show.
    void CheckTold(QAccessibleInterface* face, const QWidget* widget, const QWidget* context)
    {
        if (!face->state().focusable || widget->focusProxy() || widget->isWindow())
            return;
        if (IsVagueRole(face->role()))
            Problem(widget, u"a focus stop of the role %1"_s.arg(face->role()));
        const QString name = face->text(QAccessible::Name).trimmed();
        if (name.isEmpty() || face->role() == QAccessible::PageTabList)
            return;
        const auto key = std::make_pair(context, name);
        if (const auto other = FNamed.constFind(key); other != FNamed.cend() && other.value() != widget)
            Problem(widget, u"named as "_s + PathOf(other.value()) + u": "_s + name);
        else
            FNamed.insert(key, widget);
    }

    void Problem(const QWidget* widget, const QString& what) { FProblems.insert(PathOf(widget) + u": "_s + what); }

    void Check(QAccessibleInterface* face, QWidget* widget)
    {
        const QAccessible::State state = face->state();
        const QString name = face->text(QAccessible::Name);
        const bool usable = widget->isEnabled() && !widget->isWindow();
        // A control whose focus goes to another is named there.
        if (usable && state.focusable && !widget->focusProxy() && name.trimmed().isEmpty())
            Problem(widget, u"focusable without a name"_s);
        const QString path = PathOf(widget);
        if (FLanguage == TLanguageType::lngDe) {
            FGerman->insert(path, name);
        } else if (!name.isEmpty() && FGerman->value(path) == name && !ShowsPassingText(widget)) {
            const QString english = TLanguageManager::Instance().Translation(TLanguageType::lngEn, name);
            if (!english.isEmpty() && english != name)
                Problem(widget, u"named in German: "_s + name);
        }
        if (auto* label = qobject_cast<TCustomVYXLabel*>(widget); label && !label->Caption().trimmed().isEmpty()) {
            if (name.isEmpty())
                Problem(widget, u"painted text without a name: "_s + label->Caption());
        }
        if (usable && ActsAsButton(face->role()) && !CanPress(face))
            Problem(widget, u"a button without a press action"_s);
        // Also one the keyboard passes by (a spin edit's arrows): a tool's
        // pointer can reach it.
        if (usable && ActsAsButton(face->role()) && name.trimmed().isEmpty())
            Problem(widget, u"a button without a name"_s);
        if (face->role() == QAccessible::ComboBox)
            CheckChoice(face, widget);
        if (auto* memo = qobject_cast<TCustomMemo*>(widget); memo && !FEditors.contains(memo))
            CheckEditor(memo, face);
    }

    // A drop-down tells its chosen entry as its text (what Qt's AT-SPI
    // bridge passes on; the value goes nowhere) and holds its entries.
    void CheckChoice(QAccessibleInterface* face, const QWidget* widget)
    {
        QAccessibleTextInterface* text = face->textInterface();
        if (!text)
            Problem(widget, u"a drop-down without a text interface"_s);
        else if (text->text(0, text->characterCount()) != face->text(QAccessible::Value))
            Problem(widget, u"a drop-down whose text is not its chosen entry"_s);
        if (face->childCount() < 1)
            Problem(widget, u"a drop-down without its entries"_s);
    }

    // Asks the editor for every offset of a small text and its end; the text
    // it held comes back afterwards.
    void CheckEditor(TCustomMemo* memo, QAccessibleInterface* face)
    {
        FEditors.insert(memo);
        QAccessibleTextInterface* text = face->textInterface();
        if (!text) {
            Problem(memo, u"an editor without a text interface"_s);
            return;
        }
        const QSignalBlocker quiet(memo);
        const QString before = memo->text();
        const bool readOnly = memo->isReadOnly();
        memo->setReadOnly(false);
        memo->setText(kEditorSample);
        if (text->characterCount() != kEditorSample.size())
            Problem(memo, u"counts %1 characters of %2"_s.arg(text->characterCount()).arg(kEditorSample.size()));
        if (text->text(0, text->characterCount()) != kEditorSample)
            Problem(memo, u"reads another text"_s);
        for (int offset = 0; offset <= kEditorSample.size(); ++offset) {
            if (text->characterRect(offset).isEmpty())
                Problem(memo, u"no rectangle at offset %1"_s.arg(offset));
        }
        if (text->characterRect(1).left() <= text->characterRect(0).left())
            Problem(memo, u"the second character does not stand right of the first"_s);
        memo->setText(before);
        memo->setReadOnly(readOnly);
    }

    TLanguageType FLanguage;
    TNames* FGerman;
    QSet<QString> FProblems;
    // The focus stops of the walked window by context and name.
    QHash<std::pair<const QWidget*, QString>, const QWidget*> FNamed;
    QSet<TCustomMemo*> FEditors;
    int FWindows = 0;
};

class ScreenReader : public testing::TEveryWindowProgram {
protected:
    void SetUp() override
    {
        TWritingProgram::SetUp();
        Main = ShowFilledMainWindow();
        ASSERT_NE(Main, nullptr);
    }
    void TearDown() override
    {
        SetLanguage(TLanguageType::lngDe);
        TWritingProgram::TearDown();
    }

    static void SetLanguage(TLanguageType language)
    {
        TOptions::Instance()->FLanguageType = language;
        ApplyLanguage();
    }

    QWidget* Main = nullptr;
};

TEST_F(ScreenReader, EveryWindowTellsItsControlsInEitherLanguage)
{
    TScreenReaderWalk::TNames german;
    for (const TLanguageType language : { TLanguageType::lngDe, TLanguageType::lngEn }) {
        SetLanguage(language);
        TScreenReaderWalk walk(language, &german);
        walk.CheckWindow(Main);
        walk.WalkWindow(Main);
        ShowEveryDialog([&walk](QDialog& dialog) {
            walk.CheckWindow(&dialog);
            walk.WalkWindow(&dialog);
        });
        PlaceEveryFrame([&walk](QWidget& host, TSettingsFrame&) { walk.WalkWindow(&host); });
        EXPECT_GE(walk.Windows(), 16);
        EXPECT_GE(walk.Editors(), 5) << "the preview's, the search window's and the frames' editors";
        const QStringList problems = walk.Problems();
        EXPECT_TRUE(problems.isEmpty()) << (language == TLanguageType::lngDe ? "German" : "English") << ", "
                                        << problems.size() << " problems:\n"
                                        << problems.join(u'\n').toStdString();
    }
}

// Qt names a drop-down list by its value; the language list is named
// "Sprache:" by its label, and "Language:" in English.
TEST_F(ScreenReader, TheLanguageListIsNamedByItsLabel)
{
    for (const TLanguageType language : { TLanguageType::lngDe, TLanguageType::lngEn }) {
        SetLanguage(language);
        int checked = 0;
        Desktop.Ui->OnExec = [&checked](QDialog& dialog) {
            auto* list = testing::FindChildByName<QComboBox>(&dialog, u"cbLngTypes"_s);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
            EXPECT_EQ(face->text(QAccessible::Name), Tr(u"Sprache:"_s));
            EXPECT_EQ(face->text(QAccessible::Value), list->currentText());
            ASSERT_NE(face->textInterface(), nullptr);
            EXPECT_EQ(face->textInterface()->text(0, -1), list->currentText());
            ++checked;
        };
        Desktop.Ui->DialogResult = QDialog::Rejected;
        ShowOptionsDialog(-1);
        EXPECT_EQ(checked, 1);
    }
    Desktop.Ui->OnExec = nullptr;
}

} // namespace
} // namespace pyrax
