#pragma once
// The one translation manager. Every user text is German in the code; each unit
// registers the texts it shows with Add() and fetches them with Get() (or
// GetWithParam() for texts with "%s1" to "%s4") each time it shows them.
// English comes from "languages.xml" beside the program.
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
    // kept; an item without German text is skipped). A missing, unreadable or
    // malformed file changes nothing else. Returns whether the file was read.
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

    // True when `text` was registered (is a key of the German dictionary).
    bool IsRegistered(const QString& text) const;
    // Every key of the German dictionary (the registered texts and the German
    // texts of loaded files), sorted.
    QStringList RegisteredTexts() const;

    // The text in the current language, or the text itself without translation.
    QString Get(const QString& text) const;

    // Get(), then the first "%s1" is replaced by the first parameter, then the
    // first "%s2" by the second, and so on (case-sensitive, in that order, so a
    // placeholder inside an earlier parameter is replaced too). At most four.
    QString GetWithParam(const QString& text, const QStringList& params) const;
    QString GetWithParam(const QString& text, const QString& p1) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2,
                         const QString& p3) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2,
                         const QString& p3, const QString& p4) const;

    // Get(), lower-cased by the rules of the default locale.
    QString GetAsLowCase(const QString& text) const;
    // Get() with its first character upper-cased; the rest unchanged.
    QString GetAsUpCase(const QString& text) const;

    // The translation of `german` in `language`, or nothing (empty) when none.
    QString Translation(TLanguageType language, const QString& german) const;

    // The language of the user's interface locale (see LanguageTypeOfLocale);
    // lngEn when it cannot be told.
    static TLanguageType GetSystemLanguageType();
    // lngDe when the locale's own language name contains "Deutsch" (ignoring
    // case), lngEn otherwise.
    static TLanguageType LanguageTypeOfLocale(const QLocale& locale);
    // "lngDe" or "lngEn".
    static QString GetLanguageTypeName(TLanguageType language);

private:
    mutable std::shared_mutex FLock;
    std::array<QHash<QString, QString>, 2> FLangDicts;
    TLanguageType FLangType = TLanguageType::lngDe;
    QString FFileName;
};

// Shorthands for the program-wide instance: Get(), Add(), and Add() of each text.
inline QString Tr(const QString& text) { return TLanguageManager::Instance().Get(text); }
inline void RegisterText(const QString& text) { TLanguageManager::Instance().Add(text); }
void RegisterTexts(std::initializer_list<const char16_t*> texts);

} // namespace pyrax
