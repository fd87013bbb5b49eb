#pragma once
// The one translation manager. Every user text is German in the code; each unit
// registers the texts it shows with Add() and fetches them with Get() (or
// GetWithParam() for texts with "%s1" to "%s4") each time it shows them.
// English comes from "languages.xml" beside the program.
//
// Contexts: a German word with two meanings (Einfügen: "Insert" an operation,
// "Paste" from the clipboard) gets a second item named by a short context.
// Looking up (context, text) takes that item's entry and falls back to the
// plain item per language, so callers without a context, and files without
// context items, work as before.
//
// Thread safety: Get() and its variants may be called from worker threads while
// the main thread adds texts or loads the file; a read-write lock guards the
// dictionaries (std::shared_mutex, whose pthread lock the thread checkers see).

#include "runtime/system/enumnames.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <initializer_list>
#include <shared_mutex>

namespace pyrax {

#define PYRAX_LANGUAGE_TYPE_MEMBERS(X) X(lngDe) X(lngEn)
PYRAX_ENUM(TLanguageType, PYRAX_LANGUAGE_TYPE_MEMBERS)

class TLanguageManager {
public:
    // An empty manager, German current.
    TLanguageManager();

    // The program-wide instance; German, no file loaded.
    static TLanguageManager& Instance();

    // Remembers `fileName`; when the file exists and is well-formed XML, reads
    // each child element of its root as one item: the text of its "lngDe"
    // element is the key, and each non-empty language element sets that
    // language's entry (later items overwrite earlier ones; white space is
    // kept; an item without German text is skipped). An item with a "Context"
    // element belongs to that context (its text trimmed); an item with an
    // empty Context, or with more than one, is skipped, so it never replaces
    // the plain item. A missing, unreadable or malformed file changes nothing
    // else. Returns whether the file was read.
    bool Load(const QString& fileName);
    // The file name last given to Load().
    QString FileName() const;

    // Makes `language` current. (Translating the windows' controls is done by
    // the component kit's walker, which reads Language().)
    void SetLanguage(TLanguageType language);
    // The current language.
    TLanguageType Language() const;

    // Registers a German text: only texts with a letter, or of at least two
    // characters (trimmed) that begin with a digit and end with ".", are kept.
    void Add(const QString& text);
    // Registers `text` (same rule) in `context`; an empty context is Add(text).
    void Add(const QString& text, const QString& context);

    // True when `text` was registered (is a key of the German dictionary) in
    // `context` (empty: the plain items); no fallback.
    bool IsRegistered(const QString& text, const QString& context = {}) const;
    // Every key of the German dictionary of `context` (empty: the plain items;
    // the registered texts and the German texts of loaded files), sorted.
    QStringList RegisteredTexts(const QString& context = {}) const;
    // Every context that holds an item, registered or loaded, sorted.
    QStringList Contexts() const;

    // The text in the current language, or the text itself without
    // translation. With a context, the context item's entry first, then the
    // plain item's.
    QString Get(const QString& text, const QString& context = {}) const;

    // Get(), then the first "%s1" is replaced by the first parameter, then the
    // first "%s2" by the second, and so on (case-sensitive, in that order, so a
    // placeholder inside an earlier parameter is replaced too). At most four.
    QString GetWithParam(const QString& text, const QStringList& params) const;
    QString GetWithParam(const QString& text, const QString& p1) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2, const QString& p3) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2, const QString& p3,
                         const QString& p4) const;

    // Get(), lower-cased by the rules of the default locale.
    QString GetAsLowCase(const QString& text, const QString& context = {}) const;
    // Get() with its first character upper-cased; the rest unchanged.
    QString GetAsUpCase(const QString& text, const QString& context = {}) const;

    // The translation of `german` in `language`, or nothing (empty) when none;
    // with a context, the context item's entry first, then the plain item's
    // (what Get() would show in `language`).
    QString Translation(TLanguageType language, const QString& german, const QString& context = {}) const;
    // The entry of exactly the item (context, german) in `language`, without
    // falling back to the plain item; empty when none. For completeness checks.
    QString ItemTranslation(TLanguageType language, const QString& german, const QString& context) const;

    // The language of the user's interface locale (see LanguageTypeOfLocale);
    // lngEn when it cannot be told.
    static TLanguageType GetSystemLanguageType();
    // lngDe when the locale's own language name contains "Deutsch" (ignoring
    // case), lngEn otherwise.
    static TLanguageType LanguageTypeOfLocale(const QLocale& locale);
    // "lngDe" or "lngEn".
    static QString GetLanguageTypeName(TLanguageType language);

private:
    using TDictionaries = std::array<QHash<QString, QString>, 2>;

    // The dictionaries of `context` (empty: the plain ones), or null. Caller
    // holds the lock.
    const TDictionaries* DictionariesOf(const QString& context) const;
    // Get()'s lookup in `language`, or null when neither item has an entry.
    // Caller holds the lock.
    const QString* LookUp(TLanguageType language, const QString& text, const QString& context) const;

    mutable std::shared_mutex FLock;
    TDictionaries FLangDicts;
    QHash<QString, TDictionaries> FContextDicts;
    TLanguageType FLangType = TLanguageType::lngDe;
    QString FFileName;
};

// Shorthands for the program-wide instance: Get(), Add(), and Add() of each text.
inline QString Tr(const QString& text)
{
    return TLanguageManager::Instance().Get(text);
}
inline QString Tr(const QString& text, const QString& context)
{
    return TLanguageManager::Instance().Get(text, context);
}
inline void RegisterText(const QString& text)
{
    TLanguageManager::Instance().Add(text);
}
inline void RegisterText(const QString& text, const QString& context)
{
    TLanguageManager::Instance().Add(text, context);
}
void RegisterTexts(std::initializer_list<const char16_t*> texts);

} // namespace pyrax
