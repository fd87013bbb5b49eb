#pragma once
// The one translation manager. Every user text is German in the code; each unit
// registers the texts it shows with Add() and fetches them with Get() (or
// GetWithParam() for texts with "%s1" to "%s4") each time it shows them.
// English comes from "languages.xml" beside the program.
//
// Thread safety: Get() and its variants may be called from worker threads while
// the main thread adds texts or loads the file; a read-write lock guards the
// dictionaries.

#include "runtime/system/enumnames.h"

#include <QtCore/QHash>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace pyrax {

#define PYRAX_LANGUAGE_TYPE_MEMBERS(X) X(lngDe) X(lngEn)
PYRAX_ENUM(TLanguageType, PYRAX_LANGUAGE_TYPE_MEMBERS)

class TLanguageManager {
public:
    TLanguageManager();

    // The program-wide instance.
    static TLanguageManager& Instance();

    // Remembers `fileName`; when the file exists and is a well-formed
    // translation file, reads its items into the dictionaries. A missing or
    // malformed file changes nothing else. Returns whether items were read.
    bool Load(const QString& fileName);
    QString FileName() const;

    // Makes `language` current. (Translating the windows' controls is done by
    // the component kit's walker, which reads Language().)
    void SetLanguage(TLanguageType language);
    TLanguageType Language() const;

    // Registers a German text: only texts with a letter, or of at least two
    // characters (trimmed) that begin with a digit and end with ".", are kept.
    void Add(const QString& text);

    // True when `text` was registered (is a key of the German dictionary).
    bool IsRegistered(const QString& text) const;

    // The text in the current language, or the text itself without translation.
    QString Get(const QString& text) const;

    // Get(), then the first "%s1" is replaced by the first parameter, then the
    // first "%s2" by the second, and so on (case-sensitive, in that order).
    QString GetWithParam(const QString& text, const QStringList& params) const;
    QString GetWithParam(const QString& text, const QString& p1) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2,
                         const QString& p3) const;
    QString GetWithParam(const QString& text, const QString& p1, const QString& p2,
                         const QString& p3, const QString& p4) const;

    // Get(), lower-cased.
    QString GetAsLowCase(const QString& text) const;
    // Get() with its first character upper-cased; the rest unchanged.
    QString GetAsUpCase(const QString& text) const;

    // The translation of `german` in `language`, or nothing (empty) when none.
    QString Translation(TLanguageType language, const QString& german) const;

    // lngDe when the system locale's display name contains "Deutsch", else lngEn.
    static TLanguageType GetSystemLanguageType();
    // "lngDe" or "lngEn".
    static QString GetLanguageTypeName(TLanguageType language);

private:
    mutable QReadWriteLock FLock;
    std::array<QHash<QString, QString>, 2> FLangDicts;
    TLanguageType FLangType = TLanguageType::lngDe;
    QString FFileName;
};

// Shorthands for the program-wide instance.
inline QString Tr(const QString& text) { return TLanguageManager::Instance().Get(text); }
inline void RegisterText(const QString& text) { TLanguageManager::Instance().Add(text); }
void RegisterTexts(std::initializer_list<const char16_t*> texts);

} // namespace pyrax
