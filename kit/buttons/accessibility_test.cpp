#include "kit/base/accessibility.h"
#include "kit/base/accessiblewatcher.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/button.h"
#include "kit/buttons/cmdbutton.h"
#include "kit/buttons/cmdimage.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/buttons/imgcheckbox.h"
#include "kit/buttons/jqcheckbox.h"
#include "kit/buttons/lvbutton.h"
#include "kit/buttons/textcheckbox.h"
#include "kit/panels/kitaccessible.h"
#include "kit/panels/label.h"
#include "testing/widgets.h"

#include <gtest/gtest.h>
#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <vector>

namespace pyrax {
namespace {

TEST(KitAccessibility, ControlsTellTheirRoleNameAndState)
{
    QWidget window;
    auto* button = new TVYXButton(&window);
    button->SetCaption(QStringLiteral("Abbrechen"));
    auto* image = new TVYXImageButton(&window);
    image->SetHint(QStringLiteral("Nächster Treffer"));
    auto* toggle = new TVYXTextCheckBox(&window);
    toggle->SetCaption(QStringLiteral("Aa"));
    auto* imageToggle = new TVYXImgCheckBox(&window);
    auto* box = new TjqCheckBox(&window);
    box->SetCaption(QStringLiteral("Debug-Modus"));
    auto* dropDown = new TVYXDropDownButton(&window);
    dropDown->Items().Add(0, QStringLiteral("Ersetzen"));
    dropDown->SetTextId(0);
    auto* link = new TBasicLabel(&window);

    struct Case {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        { button, QAccessible::Button, "Abbrechen" },  { image, QAccessible::Button, "Nächster Treffer" },
        { toggle, QAccessible::CheckBox, "Aa" },       { imageToggle, QAccessible::CheckBox, "" },
        { box, QAccessible::CheckBox, "Debug-Modus" }, { dropDown, QAccessible::ComboBox, "Ersetzen" },
        { link, QAccessible::ComboBox, "" },
    };
    for (const Case& c : cases) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->role(), c.role) << c.name;
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    EXPECT_TRUE(face->state().checkable);
    EXPECT_FALSE(face->state().checked);
    box->SetChecked(true);
    EXPECT_TRUE(face->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(dropDown)->state().hasPopup);
}

// Whether `control` offers a press that a tool can run.
bool CanPress(QWidget* control)
{
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(control)->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

void Press(QWidget* control)
{
    QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
}

// Every painted button is a Qt button underneath: an assistive tool's press
// clicks it as Space does, once, after the tool's call has returned (as
// Qt's push button does); a disabled one offers no press.
TEST(KitAccessibility, EveryPaintedButtonPressesLikeAClick)
{
    QWidget window;
    std::vector<TMouseEventPanel*> buttons = {
        new TVYXButton(&window),       new TVYXImageButton(&window),     new TVYXCmdImage(&window),
        new TCmdButton(&window),       new TVYXSingleCmdButton(&window), new TLvButton(TLvButtonKind::lbkPlus, &window),
        new TVYXTextCheckBox(&window), new TVYXImgCheckBox(&window),     new TjqCheckBox(&window),
    };
    for (TMouseEventPanel* button : buttons) {
        const char* kind = button->metaObject()->className();
        EXPECT_NE(qobject_cast<QAbstractButton*>(button), nullptr) << kind;
        QSignalSpy clicks(button, &TMouseEventPanel::Click);
        QSignalSpy qtClicks(button, &QAbstractButton::clicked);
        ASSERT_TRUE(CanPress(button)) << kind;
        const bool checked = button->isChecked();
        Press(button);
        EXPECT_EQ(clicks.count(), 0) << kind << ": clicked inside the tool's call";
        testing::RunPendingEvents();
        EXPECT_EQ(clicks.count(), 1) << kind;
        EXPECT_EQ(qtClicks.count(), 1) << kind;
        EXPECT_EQ(button->isChecked(), button->isCheckable() ? !checked : false) << kind;
        if (button->isCheckable()) {
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()))
                << kind;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->state().checked, button->isChecked()) << kind;
        }
        button->setEnabled(false);
        EXPECT_FALSE(CanPress(button)) << kind;
        Press(button);
        testing::RunPendingEvents();
        EXPECT_EQ(clicks.count(), 1) << kind;
    }
}

// Qt's button does the clicking: keys, groups and auto-repeat come with it.
TEST(KitAccessibility, QtsButtonClicksGroupsAndRepeats)
{
    QWidget window;
    auto* first = new TVYXButton(&window);
    auto* second = new TVYXButton(&window);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    QButtonGroup group;
    group.addButton(first, 1);
    group.addButton(second, 2);
    QSignalSpy groupClicks(&group, &QButtonGroup::idClicked);
    QSignalSpy clicks(second, &TMouseEventPanel::Click);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Space);
    QTest::keyClick(second, Qt::Key_Return);
    QTest::keyClick(second, Qt::Key_Space, Qt::ControlModifier);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2) << "Space and Enter click; Control+Space does not";
    ASSERT_EQ(groupClicks.count(), 3);
    EXPECT_EQ(groupClicks.at(2).at(0).toInt(), 1);

    // Held down, an auto-repeating button clicks again and again.
    QSignalSpy repeats(first, &TMouseEventPanel::Click);
    first->setAutoRepeat(true);
    first->setAutoRepeatDelay(1);
    first->setAutoRepeatInterval(1);
    QTest::mousePress(first, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return repeats.count() >= 3; }));
    QTest::mouseRelease(first, Qt::LeftButton);
}

// Painted labels are texts named by their caption (in whatever language it
// shows); a label a window reacts to is a link a tool can press, and the
// drop-down label opens its menu.
TEST(KitAccessibility, LabelsTellTheirTextAndLinksPress)
{
    QWidget window;
    auto* status = new TVYXLabel(&window);
    status->SetCaption(QStringLiteral("3 Dateien gefiltert"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("3 Dateien gefiltert"));
    status->SetCaption(QStringLiteral("3 files filtered"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("3 files filtered")) << "the name follows the caption";
    EXPECT_FALSE(CanPress(status));

    int clicks = 0;
    QObject::connect(status, &TVYXLabel::Click, status, [&] { ++clicks; });
    EXPECT_EQ(face->role(), QAccessible::Link);
    ASSERT_TRUE(CanPress(status));
    Press(status);
    EXPECT_EQ(clicks, 0) << "clicked inside the tool's call";
    testing::RunPendingEvents();
    EXPECT_EQ(clicks, 1);

    auto* dropDown = new TBasicLabel(&window);
    dropDown->Items().Add(0, QStringLiteral("vom Anfang"));
    dropDown->SetTextId(0);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    ASSERT_TRUE(CanPress(dropDown));
    Press(dropDown);
    EXPECT_TRUE(dropDown->MenuVisible());
    dropDown->PopupMenu()->hide();
}

// A drop-down list and a composite edit are named by their label, wherever
// the label's buddy sits; the list's chosen entry is its value.
TEST(KitAccessibility, LabelsNameTheirBuddies)
{
    InstallKitAccessibility();
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Sprache:"), &window);
    auto* languages = new QComboBox(&window);
    languages->addItems({ QStringLiteral("Deutsch"), QStringLiteral("English") });
    label->setBuddy(languages);
    NameByLabel(label);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(languages);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Sprache:"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Deutsch"));
    label->setText(QStringLiteral("Language:"));
    NameByLabel(label);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Language:")) << "the name follows the label";

    auto* inner = new QWidget(&window);
    auto* edit = new QLineEdit(inner);
    inner->setFocusProxy(edit);
    auto* number = new QLabel(QStringLiteral("Vorkommen Nr.:"), &window);
    number->setBuddy(inner);
    NameByLabel(number);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), QStringLiteral("Vorkommen Nr.:"))
        << "the edit inside the composite the label names";

    SetTranslatedAccessibleName(languages, QStringLiteral("Liste"));
    NameByLabel(label);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Liste")) << "a name the window gave stays";
}

// What a tool reads of the items below `list`: each item's name, "*"
// before a selected one, "-" before a disabled one, a submenu's items in
// brackets.
QString ReadItems(QAccessibleInterface* list)
{
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (!item) {
            items << QStringLiteral("?");
            continue;
        }
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        QString text = item->text(QAccessible::Name);
        if (item->state().selected)
            text.prepend(u'*');
        if (item->state().disabled)
            text.prepend(u'-');
        if (item->childCount() > 0)
            text += QLatin1Char('[') + ReadItems(item) + QLatin1Char(']');
        items << text;
    }
    return items.join(QLatin1String(", "));
}

// The text a tool reads through the Text interface, whole.
QString ReadText(QAccessibleInterface* face)
{
    QAccessibleTextInterface* text = face->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

// A drop-down that shows its choice is a combo box for assistive tools: its
// label names it, the shown entry is its text (what Qt's AT-SPI bridge passes
// on), and its entries are the items of its one child, a list, the chosen
// one selected, also while the menu is open. A separator is no item; a
// submenu's entries are items of its item.
TEST(KitAccessibility, PaintedDropDownsTellTheirChoiceAndEntries)
{
    QWidget window;
    auto* button = new TVYXDropDownButton(&window);
    auto* link = new TBasicLabel(&window);
    const auto fill = [](TPmItemDataList& items) {
        items.Add(0, QStringLiteral("vom Anfang"));
        items.Add(1, QStringLiteral("vom Ende")).CbText = QStringLiteral("Ende");
        items.AddDelimiter();
        TPmItemData& more = items.AddSubMenu(QStringLiteral("Weitere"));
        more.List.Add(2, QStringLiteral("Alle")).Enabled = false;
        more.List.Add(3, QStringLiteral("Keins"));
    };
    fill(button->Items());
    button->SetTextId(1);
    fill(link->Items());
    link->SetTextId(1);
    link->ItemsChanged();
    ASSERT_TRUE(testing::ShowAndWait(&window));

    for (QWidget* control : { static_cast<QWidget*>(button), static_cast<QWidget*>(link) }) {
        const char* kind = control->metaObject()->className();
        auto* label = new QLabel(QStringLiteral("Richtung:"), &window);
        label->setBuddy(control);
        NameByLabel(label);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr) << kind;
        EXPECT_EQ(face->role(), QAccessible::ComboBox) << kind;
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Richtung:")) << kind;
        EXPECT_EQ(ReadText(face), QStringLiteral("Ende")) << kind;
        ASSERT_EQ(face->childCount(), 1) << kind;
        QAccessibleInterface* list = face->child(0);
        ASSERT_NE(list, nullptr) << kind;
        EXPECT_EQ(list->role(), QAccessible::List) << kind;
        EXPECT_EQ(list->parent(), face) << kind;
        EXPECT_EQ(face->indexOfChild(list), 0) << kind;
        EXPECT_EQ(ReadItems(list), QStringLiteral("vom Anfang, *vom Ende, Weitere[-Alle, Keins]")) << kind;
        EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem) << kind;

        // The choice follows the control; the menu shows the same items.
        auto* dropDown = dynamic_cast<IDropDownControl*>(control);
        control->setProperty("TextId", 3);
        EXPECT_EQ(ReadText(face), QStringLiteral("Keins")) << kind;
        EXPECT_EQ(ReadItems(list), QStringLiteral("vom Anfang, vom Ende, Weitere[-Alle, *Keins]")) << kind;
        EXPECT_TRUE(list->state().invisible) << kind << ": the menu is closed";
        face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        ASSERT_TRUE(dropDown->MenuVisible()) << kind;
        EXPECT_TRUE(face->state().expanded) << kind;
        EXPECT_FALSE(list->state().invisible) << kind;
        EXPECT_EQ(ReadItems(list), QStringLiteral("vom Anfang, vom Ende, Weitere[-Alle, *Keins]")) << kind;
        QMenu* menu = qobject_cast<TBasicButton*>(control) ? button->PopupMenu() : link->PopupMenu();
        menu->hide();
        EXPECT_FALSE(face->state().expanded) << kind;

        // Entries that went are no items any more; a tool that held one
        // finds it invalid.
        QAccessibleInterface* last = list->child(2)->child(1);
        const QAccessible::Id lastId = QAccessible::uniqueId(last);
        control->setProperty("TextId", 0);
        if (auto* asButton = qobject_cast<TBasicButton*>(control)) {
            asButton->Items().Delete(3);
            asButton->ItemsChanged();
        } else {
            link->Items().Delete(3);
            link->ItemsChanged();
        }
        EXPECT_EQ(ReadItems(list), QStringLiteral("*vom Anfang, vom Ende")) << kind;
        EXPECT_FALSE(last->isValid()) << kind;
        EXPECT_EQ(QAccessible::accessibleInterface(lastId), last) << kind << ": kept until the control goes";
    }
}

// A drop-down whose fixed caption is its name is a menu button: no text of
// its own, its entries listed without a choice; a fixed caption beside a
// label is read as the text. A tool's odd offsets into a drop-down's text,
// and queries after the control went, are answered without harm.
TEST(KitAccessibility, MenuButtonsListTheirEntriesAndQueriesStaySafe)
{
    QWidget window;
    auto* menuButton = new TVYXDropDownButton(&window);
    menuButton->CaptionSettings().SetAllowChange(false);
    menuButton->SetCaption(QStringLiteral("Liste"));
    menuButton->Items().Add(0, QStringLiteral("Laden"));
    menuButton->Items().Add(1, QStringLiteral("Speichern"));
    menuButton->SetTextId(1);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menuButton);
    EXPECT_EQ(face->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Liste"));
    EXPECT_EQ(face->textInterface(), nullptr);
    ASSERT_EQ(face->childCount(), 1);
    EXPECT_EQ(ReadItems(face->child(0)), QStringLiteral("Laden, Speichern"));

    // A fixed caption beside a label tells a state: it is read as the text.
    auto* state = new TVYXDropDownButton(&window);
    state->Items().Add(0, QStringLiteral("UTF-8"));
    state->CaptionSettings().SetAllowChange(false);
    state->SetCaption(QStringLiteral("Verschiedene"));
    auto* label = new QLabel(QStringLiteral("Erkannte Kodierung ändern:"), &window);
    label->setBuddy(state);
    NameByLabel(label);
    QAccessibleInterface* stateFace = QAccessible::queryAccessibleInterface(state);
    EXPECT_EQ(stateFace->role(), QAccessible::ComboBox);
    EXPECT_EQ(stateFace->text(QAccessible::Name), QStringLiteral("Erkannte Kodierung ändern:"));
    EXPECT_EQ(ReadText(stateFace), QStringLiteral("Verschiedene"));
    EXPECT_EQ(ReadItems(stateFace->child(0)), QStringLiteral("UTF-8"));

    auto* choice = new TVYXDropDownButton(&window);
    choice->Items().Add(0, QStringLiteral("Semikolon"));
    choice->SetTextId(0);
    QAccessibleInterface* choiceFace = QAccessible::queryAccessibleInterface(choice);
    QAccessibleTextInterface* text = choiceFace->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(-5, 1000), QStringLiteral("Semikolon"));
    EXPECT_EQ(text->text(4, 2), QString());
    EXPECT_EQ(text->text(4, -1), QStringLiteral("kolon"));
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(100, QAccessible::WordBoundary, &start, &end), QString());
    text->attributes(3, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 9);

    QAccessibleInterface* item = choiceFace->child(0)->child(0);
    const QAccessible::Id itemId = QAccessible::uniqueId(item);
    const QAccessible::Id listId = QAccessible::uniqueId(choiceFace->child(0));
    delete choice;
    EXPECT_EQ(QAccessible::accessibleInterface(itemId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(listId), nullptr);
}

// A drop-down list tells its chosen entry as its text and its entries as the
// items of its list, the chosen one selected also while the list is closed;
// an editable one tells what its edit holds.
TEST(KitAccessibility, DropDownListsTellTheirChoiceAndEntries)
{
    InstallKitAccessibility();
    QWidget window;
    auto* languages = new QComboBox(&window);
    languages->addItems({ QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français") });
    languages->setCurrentIndex(1);
    ASSERT_TRUE(testing::ShowAndWait(&window));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(languages);
    EXPECT_EQ(ReadText(face), QStringLiteral("English"));
    ASSERT_EQ(face->childCount(), 1);
    QAccessibleInterface* list = face->child(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(face->indexOfChild(list), 0);
    const auto selected = [&] {
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->state().selected)
                names << list->child(i)->text(QAccessible::Name);
        }
        return names;
    };
    EXPECT_EQ(list->childCount(), 3);
    EXPECT_EQ(selected(), QStringList{ QStringLiteral("English") });
    languages->setCurrentIndex(2);
    EXPECT_EQ(ReadText(face), QStringLiteral("Français"));
    EXPECT_EQ(selected(), QStringList{ QStringLiteral("Français") });

    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return languages->view()->isVisible(); }));
    EXPECT_TRUE(face->state().expanded);
    EXPECT_EQ(selected(), QStringList{ QStringLiteral("Français") });
    languages->hidePopup();

    languages->setEditable(true);
    languages->lineEdit()->setText(QStringLiteral("Deu"));
    EXPECT_EQ(ReadText(face), QStringLiteral("Deu"));
    EXPECT_EQ(face->childCount(), 2);
}

} // namespace
} // namespace pyrax

namespace pyrax {
namespace {

using namespace Qt::StringLiterals;

// The value and text events the kit's controls send, while it lives.
struct TAccessibleEventSpy {
    struct TEvent {
        QObject* Object;
        QString Text;
    };
    TAccessibleEventSpy()
    {
        SetAccessibleEventWatcher([this](QAccessibleEvent& event) {
            if (event.type() == QAccessible::ValueChanged)
                Events.push_back({ event.object(),
                                   u"value "_s + static_cast<QAccessibleValueChangeEvent&>(event).value().toString() });
            else if (event.type() == QAccessible::TextUpdated)
                Events.push_back(
                    { event.object(), u"text "_s + static_cast<QAccessibleTextUpdateEvent&>(event).textInserted() });
        });
    }
    ~TAccessibleEventSpy() { SetAccessibleEventWatcher({}); }
    TAccessibleEventSpy(const TAccessibleEventSpy&) = delete;
    TAccessibleEventSpy& operator=(const TAccessibleEventSpy&) = delete;

    // What `object` got, in its order.
    QStringList Of(const QObject* object) const
    {
        QStringList texts;
        for (const TEvent& e : Events)
            if (e.Object == object)
                texts << e.Text;
        return texts;
    }

    std::vector<TEvent> Events;
};

// A painted drop-down tells a changed choice as a combo box does, also when
// the choice is made in its menu by keyboard; a fixed caption tells nothing.
TEST(KitAccessibility, PaintedDropDownsTellAChangedChoice)
{
    InstallKitAccessibility();
    QWidget window;
    auto* button = new TVYXDropDownButton(&window);
    auto* link = new TBasicLabel(&window);
    for (TPmItemDataList* items : { &button->Items(), &link->Items() }) {
        items->Add(0, u"Ersetzen"_s);
        items->Add(1, u"Einfügen"_s);
    }
    button->ItemsChanged();
    link->ItemsChanged();
    button->SetTextId(0);
    link->SetTextId(0);
    ASSERT_TRUE(testing::ShowAndWait(&window));

    TAccessibleEventSpy spy;
    EXPECT_TRUE(button->TriggerMenuItem(1));
    EXPECT_TRUE(link->TriggerMenuItem(1));
    EXPECT_EQ(spy.Of(button), (QStringList{ u"value Einfügen"_s, u"text Einfügen"_s }));
    EXPECT_EQ(spy.Of(link), (QStringList{ u"value Einfügen"_s, u"text Einfügen"_s }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Value), u"Einfügen"_s);

    // The same choice again is no change.
    spy.Events.clear();
    button->SetTextId(1);
    link->SetTextId(1);
    EXPECT_TRUE(spy.Events.empty());

    // A menu button with a fixed caption has no value to change.
    button->CaptionSettings().SetAllowChange(false);
    spy.Events.clear();
    button->SetTextId(0);
    EXPECT_TRUE(spy.Of(button).isEmpty());
}

} // namespace
} // namespace pyrax
