#include "runtime/system/translation.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>

#include <pugixml.hpp>

namespace pyrax {

namespace {

int index(TLanguageType t)
{
    return static_cast<int>(t);
}

bool isRegistrable(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    // Trimmed of blanks and control characters.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last >= first && text.at(last).unicode() <= 0x20)
        --last;
    const qsizetype length = last - first + 1;
    return length >= 2 && text.at(first).isDigit() && text.at(last) == QLatin1Char('.');
}

} // namespace

TLanguageManager::TLanguageManager() = default;

TLanguageManager& TLanguageManager::Instance()
{
    static TLanguageManager instance;
    return instance;
}

bool TLanguageManager::Load(const QString& fileName)
{
    {
        QWriteLocker lock(&FLock);
        FFileName = fileName;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                        pugi::parse_default | pugi::parse_ws_pcdata,
                                        pugi::encoding_utf8);
    if (!parsed)
        return false;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return false;

    QWriteLocker lock(&FLock);
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element)
            continue;
        const QString key = QString::fromUtf8(item.child("lngDe").text().get());
        for (int lang = 0; lang < EnumCount<TLanguageType>(); ++lang) {
            const char* name = PyraxEnumNames(TLanguageType{})[lang];
            const QString value = QString::fromUtf8(item.child(name).text().get());
            if (!value.isEmpty())
                FLangDicts[lang].insert(key, value);
        }
    }
    return true;
}

QString TLanguageManager::FileName() const
{
    QReadLocker lock(&FLock);
    return FFileName;
}

void TLanguageManager::SetLanguage(TLanguageType language)
{
    QWriteLocker lock(&FLock);
    FLangType = language;
}

TLanguageType TLanguageManager::Language() const
{
    QReadLocker lock(&FLock);
    return FLangType;
}

void TLanguageManager::Add(const QString& text)
{
    if (!isRegistrable(text))
        return;
    QWriteLocker lock(&FLock);
    FLangDicts[index(TLanguageType::lngDe)].insert(text, text);
}

bool TLanguageManager::IsRegistered(const QString& text) const
{
    QReadLocker lock(&FLock);
    return FLangDicts[index(TLanguageType::lngDe)].contains(text);
}

QString TLanguageManager::Get(const QString& text) const
{
    QReadLocker lock(&FLock);
    const auto& dict = FLangDicts[index(FLangType)];
    const auto it = dict.constFind(text);
    return it == dict.constEnd() ? text : it.value();
}

QString TLanguageManager::GetWithParam(const QString& text, const QStringList& params) const
{
    QString result = Get(text);
    const int count = std::min<int>(4, static_cast<int>(params.size()));
    for (int i = 0; i < count; ++i) {
        const QString placeholder = QStringLiteral("%s") + QString::number(i + 1);
        const qsizetype at = result.indexOf(placeholder);
        if (at >= 0)
            result.replace(at, placeholder.size(), params.at(i));
    }
    return result;
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1) const
{
    return GetWithParam(text, QStringList{ p1 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1,
                                       const QString& p2) const
{
    return GetWithParam(text, QStringList{ p1, p2 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1,
                                       const QString& p2, const QString& p3) const
{
    return GetWithParam(text, QStringList{ p1, p2, p3 });
}

QString TLanguageManager::GetWithParam(const QString& text, const QString& p1,
                                       const QString& p2, const QString& p3,
                                       const QString& p4) const
{
    return GetWithParam(text, QStringList{ p1, p2, p3, p4 });
}

QString TLanguageManager::GetAsLowCase(const QString& text) const
{
    return QLocale().toLower(Get(text));
}

QString TLanguageManager::GetAsUpCase(const QString& text) const
{
    QString result = Get(text);
    if (!result.isEmpty())
        result[0] = result.at(0).toUpper();
    return result;
}

QString TLanguageManager::Translation(TLanguageType language, const QString& german) const
{
    QReadLocker lock(&FLock);
    return FLangDicts[index(language)].value(german);
}

TLanguageType TLanguageManager::GetSystemLanguageType()
{
    const QLocale locale = QLocale::system();
    return locale.nativeLanguageName().contains(QStringLiteral("Deutsch"), Qt::CaseInsensitive)
               ? TLanguageType::lngDe
               : TLanguageType::lngEn;
}

QString TLanguageManager::GetLanguageTypeName(TLanguageType language)
{
    return EnumToName(language);
}

void RegisterTexts(std::initializer_list<const char16_t*> texts)
{
    auto& manager = TLanguageManager::Instance();
    for (const char16_t* text : texts)
        manager.Add(QString::fromUtf16(text));
}

} // namespace pyrax
