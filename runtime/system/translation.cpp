/*
 * Keeps translations of the program's texts, keyed by their German wording, in one dictionary per
 * language: a plain set and one set per named context, all inside the single TLanguageManager
 * instance. Load merges an XML file into them, Add registers German texts met at run time with
 * themselves as value, and Get and the other readers look a text up in the current or a given
 * language. Dictionary access takes FLock, shared for readers and exclusive for writers.
 * DictionariesOf and LookUp return pointers into the maps and are called only with the lock held;
 * their callers copy the result before releasing it.
 */
#include "runtime/system/translation.h"

#include "runtime/system/textparams.h"

#include <QtCore/QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace pyrax {

namespace {

// Number of languages, the size of each per-language dictionary array.
constexpr int kLanguageCount = EnumCount<TLanguageType>();

std::size_t Index(TLanguageType t)
{
    // The enum's ordinal used directly as array index, so the value must be in range.
    return static_cast<std::size_t>(t);
}

bool IsRegistrable(const QString& text)
{
    // Decides which texts Add keeps: any text with a letter, or a number ending in a dot after
    // trimming, such as "1." or " 12. "; "5", "3.5", "." and blank texts are left out.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return true;
    // Trimmed of blanks and control characters.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // Characters at or below 0x20 count as blanks and control characters.
    while (first <= last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last >= first && text.at(last).unicode() <= 0x20)
        --last;
    // 0 for an all-blank text, since last then ends one below first.
    const qsizetype length = last - first + 1;
    return length >= 2 && text.at(first).isDigit() && text.at(last) == QLatin1Char('.');
}

// The element's own text: its text and CDATA children joined, so a comment
// inside does not cut the text short.
QString ElementText(const pugi::xml_node& element)
{
    QByteArray utf8;
    // Collected as the UTF-8 bytes pugixml holds and converted once; an absent element gives an
    // empty text, since a null node has no children.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            utf8 += child.value();
    }
    return QString::fromUtf8(utf8);
}

// One parsed item, kept outside the lock until the whole file has been read.
struct TLoadedItem {
    QString Context;
    QString Key;
    std::array<QString, kLanguageCount> Texts;
};

constexpr char kContextElement[] = "Context";

// Reads the item's context into `context` (empty without a Context element).
// False when the item names its context badly: an empty or blank Context, or
// more than one; such an item is neither plain nor of a context.
bool ReadContext(const pugi::xml_node& item, QString& context)
{
    const pugi::xml_node element = item.child(kContextElement);
    if (!element)
        return true;
    // A second Context element makes the item invalid; only the first one would be read.
    if (element.next_sibling(kContextElement))
        return false;
    // Trimmed, so " Menu " and "Menu" name the same context, and a blank one counts as missing.
    context = ElementText(element).trimmed();
    return !context.isEmpty();
}

} // namespace

TLanguageManager::TLanguageManager() = default;

TLanguageManager& TLanguageManager::Instance()
{
    // Created on first use; a static local is initialised only once, even with concurrent first
    // calls.
    static TLanguageManager instance;
    return instance;
}

bool TLanguageManager::Load(const QString& fileName)
{
    {
        std::unique_lock lock(FLock);
        // Recorded before the file is opened, so FileName names the last file tried even when
        // loading fails.
        FFileName = fileName;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    // Parse completely before touching the dictionaries, so a broken file
    // leaves them as they were and readers never see half a file.
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                        pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!parsed)
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;

    std::vector<TLoadedItem> items;
    // Each element child of the root is one item whatever its name; each language's text comes
    // from the child element named after that language.
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        TLoadedItem loaded;
        if (!ReadContext(item, loaded.Context))
            continue;
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const char* name = PyraxEnumNames(TLanguageType{})[static_cast<std::size_t>(lang)];
            loaded.Texts[static_cast<std::size_t>(lang)] = ElementText(item.child(name));
        }
        loaded.Key = loaded.Texts[Index(TLanguageType::lngDe)];
        // Without German text there is nothing to translate; an empty key
        // would otherwise make the empty text translate to something.
        if (!loaded.Key.isEmpty())
            items.push_back(std::move(loaded));
    }

    std::unique_lock lock(FLock);
    for (const TLoadedItem& item : items) {
        // Items without a context go to the plain dictionaries, others to their context's set,
        // which is created on its first item.
        TDictionaries& dicts = item.Context.isEmpty() ? FLangDicts : FContextDicts[item.Context];
        for (std::size_t lang = 0; lang < item.Texts.size(); ++lang) {
            // Empty texts are skipped; insert replaces an entry with the same German key, and
            // entries the file does not mention stay, so loading merges.
            if (!item.Texts[lang].isEmpty())
                dicts[lang].insert(item.Key, item.Texts[lang]);
        }
    }
    return true;
}

QString TLanguageManager::FileName() const
{
    std::shared_lock lock(FLock);
    return FFileName;
}

void TLanguageManager::SetLanguage(TLanguageType language)
{
    // An out-of-range value is ignored and the current language kept.
    if (!EnumOrdinalValid<TLanguageType>(static_cast<int>(language)))
        return;
    std::unique_lock lock(FLock);
    FLangType = language;
}

TLanguageType TLanguageManager::Language() const
{
    std::shared_lock lock(FLock);
    return FLangType;
}

void TLanguageManager::Add(const QString& text)
{
    Add(text, QString());
}

void TLanguageManager::Add(const QString& text, const QString& context)
{
    if (!IsRegistrable(text))
        return;
    {
        // Windows and frames register their texts each time they are created;
        // known texts need no writer lock.
        std::shared_lock lock(FLock);
        // A registered text maps to itself in the German dictionary; then nothing changes and only
        // the shared lock was taken.
        if (const TDictionaries* dicts = DictionariesOf(context)) {
            const auto& german = (*dicts)[Index(TLanguageType::lngDe)];
            const auto it = german.constFind(text);
            if (it != german.constEnd() && it.value() == text)
                return;
        }
    }
    // Between the two locks another thread may have added the same text; inserting text to text
    // again changes nothing.
    std::unique_lock lock(FLock);
    // A new context gets its dictionaries here, on its first text.
    TDictionaries& dicts = context.isEmpty() ? FLangDicts : FContextDicts[context];
    dicts[Index(TLanguageType::lngDe)].insert(text, text);
}

bool TLanguageManager::IsRegistered(const QString& text, const QString& context) const
{
    std::shared_lock lock(FLock);
    const TDictionaries* dicts = DictionariesOf(context);
    return dicts && (*dicts)[Index(TLanguageType::lngDe)].contains(text);
}

QStringList TLanguageManager::RegisteredTexts(const QString& context) const
{
    QStringList texts;
    {
        std::shared_lock lock(FLock);
        // Keys are copied under the lock and sorted after it, so the lock is held briefly.
        if (const TDictionaries* dicts = DictionariesOf(context))
            texts = (*dicts)[Index(TLanguageType::lngDe)].keys();
    }
    texts.sort();
    return texts;
}

QStringList TLanguageManager::Contexts() const
{
    QStringList contexts;
    {
        std::shared_lock lock(FLock);
        contexts = FContextDicts.keys();
    }
    contexts.sort();
    return contexts;
}

const TLanguageManager::TDictionaries* TLanguageManager::DictionariesOf(const QString& context) const
{
    // An empty context means the plain dictionaries; an unknown context answers null without being
    // created.
    if (context.isEmpty())
        return &FLangDicts;
    const auto it = FContextDicts.constFind(context);
    return it == FContextDicts.constEnd() ? nullptr : &it.value();
}

const QString* TLanguageManager::LookUp(TLanguageType language, const QString& text, const QString& context) const
{
    // The context's dictionary first, then the plain one: a text with no entry in its context
    // still finds a plain translation.
    if (!context.isEmpty()) {
        if (const TDictionaries* dicts = DictionariesOf(context)) {
            const auto& dict = (*dicts)[Index(language)];
            const auto it = dict.constFind(text);
            if (it != dict.constEnd())
                return &it.value();
        }
    }
    const auto& dict = FLangDicts[Index(language)];
    const auto it = dict.constFind(text);
    return it == dict.constEnd() ? nullptr : &it.value();
}

QString TLanguageManager::Get(const QString& text, const QString& context) const
{
    std::shared_lock lock(FLock);
    const QString* found = LookUp(FLangType, text, context);
    // Falls back to the text itself, so an untranslated text shows in German.
    return found ? *found : text;
}

QString TLanguageManager::GetWithParam(const QString& text, const QStringList& params) const
{
    // Searches only the plain dictionaries; placeholders are filled after translating, so the
    // translated text decides where the parameters go.
    return ReplaceTextParams(Get(text), params);
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1) const
{
    return GetWithParam(text, QStringList{ p1 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1, const QString& p2) const
{
    return GetWithParam(text, QStringList{ p1, p2 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1, const QString& p2,
                                       const QString& p3) const
{
    return GetWithParam(text, QStringList{ p1, p2, p3 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1, const QString& p2, const QString& p3,
                                       const QString& p4) const
{
    return GetWithParam(text, QStringList{ p1, p2, p3, p4 });
}

QString TLanguageManager::GetAsLowCase(const QString& text, const QString& context) const
{
    // Lower-cased by the rules of the default QLocale.
    return QLocale().toLower(Get(text, context));
}

QString TLanguageManager::GetAsUpCase(const QString& text, const QString& context) const
{
    const QString translated = Get(text, context);
    if (translated.isEmpty())
        return translated;
    QString result;
    result.reserve(translated.size());
    // Only the first character is raised: "datei öffnen" becomes "Datei öffnen".
    result.append(translated.at(0).toUpper()).append(QStringView(translated).mid(1));
    return result;
}

QString TLanguageManager::Translation(TLanguageType language, const QString& german, const QString& context) const
{
    if (!EnumOrdinalValid<TLanguageType>(static_cast<int>(language)))
        return {};
    std::shared_lock lock(FLock);
    // Unlike Get, a missing entry gives an empty text, so a caller can tell it from a translation
    // equal to the German.
    const QString* found = LookUp(language, german, context);
    return found ? *found : QString();
}

QString TLanguageManager::ItemTranslation(TLanguageType language, const QString& german, const QString& context) const
{
    if (!EnumOrdinalValid<TLanguageType>(static_cast<int>(language)))
        return {};
    std::shared_lock lock(FLock);
    const TDictionaries* dicts = DictionariesOf(context);
    // Only the given context's set, without the plain fallback; an unknown context or text gives
    // an empty text.
    return dicts ? (*dicts)[Index(language)].value(german) : QString();
}

TLanguageType TLanguageManager::LanguageTypeOfLocale(const QLocale& locale)
{
    // A native language name containing "Deutsch", in any case, means German; every other language
    // counts as English.
    return locale.nativeLanguageName().contains(QStringLiteral("Deutsch"), Qt::CaseInsensitive) ? TLanguageType::lngDe
                                                                                                : TLanguageType::lngEn;
}

TLanguageType TLanguageManager::GetSystemLanguageType()
{
    // The language the user reads the desktop in (LANGUAGE, LC_MESSAGES, LANG),
    // before the locale of number and date formats.
    const QLocale system = QLocale::system();
    const QStringList uiLanguages = system.uiLanguages();
    if (!uiLanguages.isEmpty()) {
        // The first UI language decides unless it parses to the C locale; then the system locale
        // decides.
        const QLocale preferred(uiLanguages.first());
        if (preferred.language() != QLocale::C)
            return LanguageTypeOfLocale(preferred);
    }
    return LanguageTypeOfLocale(system);
}

QString TLanguageManager::GetLanguageTypeName(TLanguageType language)
{
    return EnumToName(language);
}

void RegisterTexts(std::initializer_list<const char16_t*> texts)
{
    auto& manager = TLanguageManager::Instance();
    // Each text goes through Add with no context, so texts IsRegistrable rejects are skipped.
    for (const char16_t* text : texts)
        manager.Add(QString::fromUtf16(text));
}

} // namespace pyrax
