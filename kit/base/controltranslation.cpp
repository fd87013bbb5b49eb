/*
 * Walks widget trees so that the texts of controls follow the language. A TWalker runs in one of
 * three modes. Register adds each text to the language manager while German is the language. Read
 * stores each text a control shows in a dynamic property, unless the control still shows what the
 * manager gives for the stored text. Update maps the stored text to German, then to the current
 * language, and writes it back. The stored texts live on the widgets under keys built by
 * GermanTextKey, so Read must have run for a control before Update can change it.
 */
#include "kit/base/controltranslation.h"

#include "kit/base/accessibility.h"

#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>

#include <functional>

namespace pyrax {

namespace {

enum class TWalkMode { Register, Read, Update };

// These are the four text names tried on every control; TextAccess maps each one to a Qt property
// of that name or to a widget's own text.
constexpr const char* kTextPropertyNames[] = { "Caption", "Hint", "Description", "TextHint" };

using TGetter = std::function<QString()>;
using TSetter = std::function<void(const QString&)>;

struct TTextAccess {
    TGetter Get;
    TSetter Set;
    // An access counts as present when it has a getter; an empty one means the widget has no such
    // text.
    explicit operator bool() const { return static_cast<bool>(Get); }
};

// The dynamic property that holds a control's German text `key`.
QByteArray GermanTextKey(const QByteArray& key)
{
    // The key "Caption" gives "pyraxGermanText.Caption"; keys such as "Columns.2" or "Items.0"
    // give one property per column or item.
    return "pyraxGermanText." + key;
}

QLatin1StringView UnqualifiedClassName(const QObject* object)
{
    const QLatin1StringView name(object->metaObject()->className());
    const qsizetype colon = name.lastIndexOf(QLatin1StringView("::"));
    // "ns::TFoo" gives "TFoo", and a name without "::" is returned whole.
    return colon < 0 ? name : name.sliced(colon + 2);
}

bool IsQtPart(const QObject* object)
{
    // Qt gives its internal child widgets object names that start with "qt_"; these are skipped as
    // controls.
    return object->objectName().startsWith(QLatin1String("qt_"));
}

QTabWidget* TabWidgetOfPage(QWidget* widget)
{
    auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    // A tab page's parent is the tab widget's inner QStackedWidget, and indexOf confirms the
    // widget really is one of its pages.
    return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

TTextAccess QtProperty(QObject* object, const char* name)
{
    // The lambdas keep the object and the name pointer, so both must outlive the access; every
    // caller passes a string literal.
    return { [object, name] { return object->property(name).toString(); },
             [object, name](const QString& text) { object->setProperty(name, text); } };
}

template <class W>
TTextAccess Placeholder(W* w)
{
    return { [w] { return w->placeholderText(); }, [w](const QString& t) { w->setPlaceholderText(t); } };
}

// The widget's text of one of the four translated names, or none.
TTextAccess TextAccess(QWidget* w, const char* name)
{
    // A real Qt property with that name wins over the widget-specific mappings below.
    if (w->metaObject()->indexOfProperty(name) >= 0)
        return QtProperty(w, name);
    const QLatin1StringView which(name);
    if (which == QLatin1StringView("Caption")) {
        // A top-level widget's caption is its window title, except for a menu, whose caption is
        // its title.
        if (w->isWindow() && !qobject_cast<QMenu*>(w))
            return { [w] { return w->windowTitle(); }, [w](const QString& t) { w->setWindowTitle(t); } };
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return { [b] { return b->text(); }, [b](const QString& t) { b->setText(t); } };
        if (auto* l = qobject_cast<QLabel*>(w))
            return { [l] { return l->text(); }, [l](const QString& t) { l->setText(t); } };
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return { [g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); } };
        if (auto* m = qobject_cast<QMenu*>(w))
            return { [m] { return m->title(); }, [m](const QString& t) { m->setTitle(t); } };
        if (QTabWidget* tabs = TabWidgetOfPage(w)) {
            // The index is looked up on every call, so the access follows the page when the tabs
            // move.
            return { [tabs, w] { return tabs->tabText(tabs->indexOf(w)); },
                     [tabs, w](const QString& t) { tabs->setTabText(tabs->indexOf(w), t); } };
        }
        return {};
    }
    if (which == QLatin1StringView("Hint"))
        return { [w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); } };
    if (which == QLatin1StringView("TextHint")) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return Placeholder(e);
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            return Placeholder(e);
        if (auto* e = qobject_cast<QTextEdit*>(w))
            return Placeholder(e);
        if (auto* c = qobject_cast<QComboBox*>(w))
            return Placeholder(c);
    }
    return {};
}

// The context `object` sets for itself and what it holds, or `inherited`.
QString ContextOf(const QObject* object, const QString& inherited)
{
    const QVariant value = object->property(kTranslationContextProperty);
    // Only validity is tested, so a context set to an empty string still counts as set.
    return value.isValid() ? value.toString() : inherited;
}

// The context `w` inherits from its nearest ancestor that sets one.
QString InheritedContext(const QWidget* w)
{
    // The walk starts at the parent because Walk applies the widget's own context through
    // ContextOf.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QVariant value = p->property(kTranslationContextProperty);
        if (value.isValid())
            return value.toString();
    }
    return {};
}

bool HoldsChildControls(const QWidget* w)
{
    for (const QObject* child : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(child);
        // Only named child widgets that are not windows and not Qt's internal parts count as child
        // controls.
        if (c && !c->isWindow() && !c->objectName().isEmpty() && !IsQtPart(c))
            return true;
    }
    return false;
}

class TWalker {
public:
    TWalker(TWalkMode mode, TLanguageManager& manager) : FMode(mode), FManager(manager) {}

    // Walks `root` in the context it inherits from its ancestors.
    void WalkRoot(QWidget* root) { Walk(root, InheritedContext(root)); }

private:
    void Walk(QWidget* w, const QString& inherited)
    {
        // A context the widget sets applies to the widget itself and to every child below it.
        const QString context = ContextOf(w, inherited);
        // Accessible names are handled for every widget, Qt parts included, before the class is
        // looked at.
        TranslateAccessibleName(w, context);
        if (!IsQtPart(w)) {
            const QLatin1StringView cls = UnqualifiedClassName(w);
            // The class names are compared exactly, so subclasses of QMenu or QLabel go through
            // TranslateControl instead.
            if (cls == QLatin1StringView("QMenu")) {
                // The set keeps a submenu that is reached twice, or a menu that holds itself, from
                // being walked again.
                QSet<QMenu*> seen{ static_cast<QMenu*>(w) };
                TranslateMenu(static_cast<QMenu*>(w), context, seen);
                // The menu's children are not walked, because its texts are its actions and
                // TranslateMenu handles them.
                return;
            }
            if (cls == QLatin1StringView("QLabel")) {
                auto* label = static_cast<QLabel*>(w);
                TranslateText(label, "Caption", context,
                              { [label] { return label->text(); }, [label](const QString& t) { label->setText(t); } });
                // The label's buddy is named after it, in its language.
                if (FMode != TWalkMode::Register)
                    NameByLabel(label);
                return;
            }
            // A drop-down's Caption is reached through its property, and its children are not
            // walked.
            if (cls == QLatin1StringView(kDropDownButtonClassName)) {
                TranslateText(w, "Caption", context, QtProperty(w, "Caption"));
                return;
            }
            TranslateControl(w, context);
        }
        for (QObject* child : w->children()) {
            if (auto* c = qobject_cast<QWidget*>(child))
                Walk(c, context);
        }
    }

    void TranslateControl(QWidget* w, const QString& context)
    {
        // A control that holds named child controls registers its own texts only if it is a
        // window, a tab page or a line edit; its children register theirs as the walk goes down.
        const bool registersOwn =
            !HoldsChildControls(w) || w->isWindow() || TabWidgetOfPage(w) || qobject_cast<QLineEdit*>(w);
        for (const char* name : kTextPropertyNames) {
            const TTextAccess access = TextAccess(w, name);
            if (!access)
                continue;
            if (FMode == TWalkMode::Register) {
                const QString value = access.Get();
                // Empty texts and texts equal to the object name are not registered, such as a
                // caption that is still the object name.
                if (registersOwn && !value.isEmpty() && value != w->objectName())
                    FManager.Add(value, context);
                continue;
            }
            // Read and Update handle every present text through TranslateText, whatever
            // registersOwn says.
            TranslateText(w, name, context, access);
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* header = tree->headerItem();
            // The header is tested on each pass, so a tree without a header item skips every
            // column.
            for (int i = 0; header && i < tree->columnCount(); ++i) {
                TranslateText(tree, QByteArray("Columns.") + QByteArray::number(i), context,
                              { [header, i] { return header->text(i); },
                                [header, i](const QString& t) { header->setText(i, t); } });
            }
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int i = 0; i < table->columnCount(); ++i) {
                // Columns without a header item are skipped.
                QTableWidgetItem* header = table->horizontalHeaderItem(i);
                if (!header)
                    continue;
                TranslateText(
                    table, QByteArray("Columns.") + QByteArray::number(i), context,
                    { [header] { return header->text(); }, [header](const QString& t) { header->setText(t); } });
            }
        }
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                // Items are keyed by index, so a stored text belongs to the item's position, not
                // to its text.
                TranslateText(combo, QByteArray("Items.") + QByteArray::number(i), context,
                              { [combo, i] { return combo->itemText(i); },
                                [combo, i](const QString& t) { combo->setItemText(i, t); } });
            }
        }
    }

    // An accessible name given as a German text follows the language.
    void TranslateAccessibleName(QWidget* w, const QString& context)
    {
        const QVariant german = w->property(kAccessibleNameTextProperty);
        // A missing or empty German name is left as it is.
        if (!german.isValid() || german.toString().isEmpty())
            return;
        // Read does nothing here because the German text is already stored in the property.
        if (FMode == TWalkMode::Register)
            FManager.Add(german.toString(), context);
        else if (FMode == TWalkMode::Update)
            w->setAccessibleName(FManager.Get(german.toString(), context));
    }

    void TranslateMenu(QMenu* m, const QString& context, QSet<QMenu*>& seen)
    {
        for (QAction* action : m->actions()) {
            // Separators carry no text.
            if (action->isSeparator())
                continue;
            // Each action may set its own context; otherwise the menu's context is used.
            TranslateText(action, "Caption", ContextOf(action, context),
                          { [action] { return action->text(); }, [action](const QString& t) { action->setText(t); } });
            QMenu* sub = action->menu();
            if (sub && !seen.contains(sub)) {
                seen.insert(sub);
                TranslateMenu(sub, ContextOf(sub, context), seen);
            }
        }
    }

    // One text of `holder`, registered, recorded or translated in `context`.
    void TranslateText(QObject* holder, const QByteArray& key, const QString& context, const TTextAccess& access)
    {
        const QByteArray recordKey = GermanTextKey(key);
        switch (FMode) {
        case TWalkMode::Register:
            FManager.Add(access.Get(), context);
            break;
        case TWalkMode::Read: {
            const QString shown = access.Get();
            const QVariant recorded = holder->property(recordKey.constData());
            // When the control still shows what the manager gives for the stored text, that text
            // is kept; otherwise the text shown becomes the new stored text.
            if (recorded.isValid() && shown == FManager.Get(recorded.toString(), context))
                break;
            holder->setProperty(recordKey.constData(), shown);
            break;
        }
        case TWalkMode::Update: {
            const QVariant recorded = holder->property(recordKey.constData());
            if (!recorded.isValid())
                break;
            // No German entry for the stored text means the control is left unchanged.
            const QString german = FManager.Translation(TLanguageType::lngDe, recorded.toString(), context);
            if (german.isEmpty())
                break;
            const QString translated = FManager.Translation(FManager.Language(), german, context);
            // The text is written only when a translation exists and differs from what the control
            // shows.
            if (!translated.isEmpty() && translated != access.Get())
                access.Set(translated);
            break;
        }
        }
    }

    TWalkMode FMode;
    TLanguageManager& FManager;
};

void WalkRoot(TWalkMode mode, QWidget* root, TLanguageManager& manager)
{
    TWalker walker(mode, manager);
    // A given root is walked alone; a null root walks every top-level window of the application.
    if (root) {
        walker.WalkRoot(root);
        return;
    }
    // Without a QApplication there are no widgets, so nothing is walked.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only windows without a parent are walked here; a window with a parent is reached through
        // its parent's children.
        if (!window->parentWidget())
            walker.WalkRoot(window);
    }
}

} // namespace

void AddControlProperties(QWidget* root, TLanguageManager& manager)
{
    // Does nothing unless German is the current language, so only texts shown in German are added.
    if (manager.Language() != TLanguageType::lngDe)
        return;
    WalkRoot(TWalkMode::Register, root, manager);
}

void ReadControlNames(QWidget* root, TLanguageManager& manager)
{
    WalkRoot(TWalkMode::Read, root, manager);
}

void UpdateControlProperties(QWidget* root, TLanguageManager& manager)
{
    WalkRoot(TWalkMode::Update, root, manager);
}

void RecordGermanText(QObject* control, const char* key, const QString& german)
{
    // A control can store its German text under the same key TranslateText uses, such as
    // "Caption", and Update then translates it.
    control->setProperty(GermanTextKey(key).constData(), german);
}

bool LoadLanguageFile(const QString& fileName, TLanguageManager& manager)
{
    const bool loaded = manager.Load(fileName);
    // After a successful load the texts every window shows are stored; a failed load leaves the
    // stored texts as they were.
    if (loaded)
        ReadControlNames(nullptr, manager);
    return loaded;
}

void SetApplicationLanguage(TLanguageType language, TLanguageManager& manager)
{
    manager.SetLanguage(language);
    // The language is set first, so Update translates into the new one.
    UpdateControlProperties(nullptr, manager);
}

} // namespace pyrax
