#pragma once
// Translates the texts of a window's controls through the translation
// manager. A walk over a widget and everything inside it (child widgets at
// every depth, their menus) registers the texts with the manager, records
// the German texts the controls show, or sets each recorded text in the
// current language.
//
// What is translated:
// - a QMenu (exactly that class): the text of every action, in submenus too;
// - a QLabel (exactly): its text, and the name of its buddy for assistive
//   tools (NameByLabel, kit/base/accessibility.h);
// - the drop-down button (its class name, without namespace, exactly
//   "TVYXDropDownButton"): its "Caption" property only; its children are left;
// - every other widget: the texts "Caption", "Hint", "Description" and
//   "TextHint". A widget's Qt property of that name is used when it has one;
//   otherwise Caption is a window's title, a button's, a label's or a tab
//   page's text or a group box's or menu's title, Hint is the tool tip, and
//   TextHint an edit's or combo box's placeholder. Then the header texts of a
//   QTreeWidget or QTableWidget, the items of a QComboBox (the current item
//   stays current), and the widgets inside it;
// - the accessible name of every widget named with SetTranslatedAccessibleName
//   (kit/base/accessibility.h).
// Widgets named "qt_..." (Qt's own parts) keep their texts, but the walk goes
// on into them. Subclasses of QMenu and QLabel count as other widgets.
//
// Context: a control whose text means something else than the plain item
// (Einfügen as "Paste") carries the translation context in the dynamic
// property "TranslationContext" (kTranslationContextProperty), on itself or
// on an ancestor; the nearest one that has the property counts, an empty value
// means no context. A menu's action may carry it too. Its texts are
// registered, recorded and translated in that context (see TLanguageManager).
//
// The recorded text sits on the control itself, so a control keeps it when it
// moves to another parent. Main thread only.

#include "runtime/system/translation.h"

#include <QtCore/QString>

class QWidget;

namespace pyrax {

// The class name (without namespace) the walker treats as a drop-down button.
inline constexpr char kDropDownButtonClassName[] = "TVYXDropDownButton";

// The dynamic property that gives a control and everything inside it a
// translation context.
inline constexpr char kTranslationContextProperty[] = "TranslationContext";

// Registers the non-empty texts of `root` and everything inside it, except
// texts equal to the control's name, each in its control's context. A widget that holds child controls
// (named widgets that are not Qt's own parts) registers none of its four
// texts, unless it is a window, a tab page or a line edit.
// `root` null: every parentless window of the application. Registers nothing
// while `manager` shows another language than German: the controls may then
// show translations, which must not become German texts.
void AddControlProperties(QWidget* root, TLanguageManager& manager = TLanguageManager::Instance());

// Records the texts `root` and everything inside it show now. A control that
// shows the current language's translation of its recorded German text keeps
// that text recorded, so reading again after a translation loses nothing.
void ReadControlNames(QWidget* root, TLanguageManager& manager = TLanguageManager::Instance());

// Sets every recorded text that is a registered German text with a
// translation in the current language to that translation (German: the
// German text itself); other texts stay as they are.
void UpdateControlProperties(QWidget* root, TLanguageManager& manager = TLanguageManager::Instance());

// Records `german` as the German text `key` ("Caption", "Hint",
// "Description", "TextHint") of `control`, as ReadControlNames records what a
// control shows: for a control made after the windows were read (a list's
// new row), so later language changes translate it too.
void RecordGermanText(QObject* control, const char* key, const QString& german);

// Loads the translation file and, when it was read, records the texts of
// every window.
// Returns whether the file was read.
bool LoadLanguageFile(const QString& fileName, TLanguageManager& manager = TLanguageManager::Instance());

// Makes `language` current and translates every window.
void SetApplicationLanguage(TLanguageType language, TLanguageManager& manager = TLanguageManager::Instance());

} // namespace pyrax
