/*
 * A TPropertyTable lists a class's stored properties. Each TPropertyInfo carries a name, a kind, a
 * read-only flag and callbacks that read, write, copy, compare or reach a nested object. A derived
 * table copies its base's entries first and remembers the base, which is used for class checks.
 * The free functions copy, compare, read and write properties by name through those callbacks.
 * They also convert bools, integers, floats and string lists to and from their text forms.
 */
#include "runtime/storage/properties.h"

#include "runtime/storage/base64.h"

#include <QtCore/QLocale>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>

namespace pyrax {

// --- TStoredObject ---------------------------------------------------------

QStringList TStoredObject::GetPropertiesToSerialize() const
{
    // Gives the names of the non-read-only properties, base properties first, in declaration
    // order.
    return StoredProperties().WrittenNames();
}

QString TStoredObject::ClassName() const
{
    return StoredProperties().ClassName();
}

// --- TPropertyTable --------------------------------------------------------

TPropertyTable::TPropertyTable(QStringView className, std::vector<TPropertyInfo> properties)
    : FClassName(className.toString())
    , FProperties(std::move(properties))
{
    // FByName holds indices into FProperties sorted by name, so Find can binary-search while
    // Properties() keeps declaration order.
    FByName.resize(FProperties.size());
    for (std::size_t i = 0; i < FProperties.size(); ++i) {
        FByName[i] = static_cast<int>(i);
        if (!FProperties[i].ReadOnly)
            FWrittenNames << FProperties[i].Name;
    }
    // After the sort, equal names sit next to each other, so checking each neighbour pair finds
    // every duplicate.
    std::stable_sort(FByName.begin(), FByName.end(),
                     [this](int a, int b) { return FProperties[a].Name < FProperties[b].Name; });
    for (std::size_t i = 1; i < FByName.size(); ++i) {
        // A repeated name would make the stored form ambiguous: a fault of the declaration.
        if (FProperties[FByName[i - 1]].Name == FProperties[FByName[i]].Name)
            qFatal("Stored property %s declared twice in %s", qPrintable(FProperties[FByName[i]].Name),
                   qPrintable(FClassName));
    }
}

namespace {

std::vector<TPropertyInfo> Concatenated(const TPropertyTable& base, std::vector<TPropertyInfo> own)
{
    // The base's entries come first. A derived class that declares a base name again therefore
    // fails the duplicate check.
    std::vector<TPropertyInfo> all(base.Properties().begin(), base.Properties().end());
    all.reserve(all.size() + own.size());
    for (auto& info : own)
        all.push_back(std::move(info));
    return all;
}

} // namespace

TPropertyTable::TPropertyTable(QStringView className, const TPropertyTable& base, std::vector<TPropertyInfo> properties)
    : TPropertyTable(className, Concatenated(base, std::move(properties)))
{
    // Only the base's address is kept, so the base table must outlive this one.
    FBase = &base;
}

const TPropertyInfo* TPropertyTable::Find(QStringView name) const
{
    // The comparison orders names the same way as the sort in the constructor, which lower_bound
    // requires.
    const auto it = std::lower_bound(FByName.begin(), FByName.end(), name, [this](int index, QStringView key) {
        return QStringView(FProperties[index].Name) < key;
    });
    // lower_bound yields the first name not below the key. Reaching the end, or landing on a
    // different name, means the property is absent.
    if (it == FByName.end() || FProperties[*it].Name != name)
        return nullptr;
    return &FProperties[*it];
}

bool TPropertyTable::IsSameOrDerivedFrom(const TPropertyTable& other) const
{
    // Walks up the base chain. For a table D derived from B, D.IsSameOrDerivedFrom(B) is true,
    // while B.IsSameOrDerivedFrom(D) is false.
    for (const TPropertyTable* t = this; t; t = t->FBase) {
        if (t == &other)
            return true;
    }
    return false;
}

// --- Copying and comparing -------------------------------------------------

bool AssignStoredProperties(TStoredObject& target, const TStoredObject& source)
{
    const TPropertyTable& table = target.StoredProperties();
    // The source may belong to a derived class, since only the target's properties are copied. A
    // source whose class is a base of the target's, or unrelated to it, is refused.
    if (!source.StoredProperties().IsSameOrDerivedFrom(table))
        return false;
    // Assigning an object to itself reports success without calling any Copy.
    if (&target == &source)
        return true;
    for (const TPropertyInfo& info : table.Properties()) {
        // Entries without a Copy callback are skipped without any error.
        if (!info.ReadOnly && info.Copy)
            info.Copy(target, source);
    }
    return true;
}

namespace {

void CollectDifferences(const TStoredObject& a, const TStoredObject& b, const QString& prefix, QStringList* out)
{
    const TPropertyTable& table = a.StoredProperties();
    // Objects of different classes are reported once, as the prefix plus "(class)", and their
    // properties are not compared.
    if (&table != &b.StoredProperties()) {
        out->append(prefix + QStringLiteral("(class)"));
        return;
    }
    for (const TPropertyInfo& info : table.Properties()) {
        if (info.Kind == TPropertyKind::pkObject) {
            const TStoredObject* x = info.NestedOf(a);
            const TStoredObject* y = info.NestedOf(b);
            // Nested objects are compared recursively under a dotted prefix, such as "Inner.Size".
            // A null on one side only reports the property's name, and nulls on both sides report
            // nothing.
            if (x && y)
                CollectDifferences(*x, *y, prefix + info.Name + QLatin1Char('.'), out);
            else if (x != y)
                out->append(prefix + info.Name);
        } else if (!info.Equal(a, b)) {
            out->append(prefix + info.Name);
        }
    }
}

} // namespace

bool StoredPropertiesEqual(const TStoredObject& a, const TStoredObject& b)
{
    const TPropertyTable& table = a.StoredProperties();
    if (&table != &b.StoredProperties())
        return false;
    for (const TPropertyInfo& info : table.Properties()) {
        // Every entry goes through Equal here, nested objects included, and the loop stops at the
        // first difference.
        if (!info.Equal(a, b))
            return false;
    }
    return true;
}

QStringList StoredPropertyDifferences(const TStoredObject& a, const TStoredObject& b)
{
    QStringList differences;
    CollectDifferences(a, b, QString(), &differences);
    return differences;
}

QString GetPropertyText(const TStoredObject& object, QStringView name)
{
    const TPropertyInfo* info = object.StoredProperties().Find(name);
    // An unknown name gives the empty text, which looks the same as an empty value.
    return info ? info->GetText(object) : QString();
}

bool SetPropertyText(TStoredObject& object, QStringView name, QStringView text)
{
    const TPropertyInfo* info = object.StoredProperties().Find(name);
    // Gives false for an unknown name, a read-only property, a missing SetText, or text that
    // SetText rejects.
    return info && !info->ReadOnly && info->SetText && info->SetText(object, text);
}

// --- Text forms --------------------------------------------------------------

QString BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> BoolFromText(QStringView text)
{
    // The text is trimmed and compared without regard to case, so " true " reads as true, while
    // "1" or "yes" read as nothing.
    const QStringView t = text.trimmed();
    if (t.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1StringView("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<qint64> IntegerFromText(QStringView text)
{
    bool ok = false;
    // Only base 10 is accepted, and values outside the range of qint64 fail the conversion.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<quint64> UnsignedFromText(QStringView text)
{
    const QStringView t = text.trimmed();
    // A leading minus is refused outright rather than left to the conversion.
    if (t.startsWith(u'-'))
        return std::nullopt;
    bool ok = false;
    const quint64 value = t.toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString FloatToText(double value)
{
    // FloatingPointShortest gives the fewest digits that read back to the same double, so 0.1
    // becomes "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> FloatFromText(QStringView text)
{
    QString t = text.trimmed().toString();
    if (!t.contains(u'.') && t.count(u',') == 1)
        t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString StringListToText(const QStringList& lines)
{
    // Each line takes a 4-byte little-endian length plus 2 bytes per UTF-16 unit. For example,
    // ["ab"] becomes 02 00 00 00 61 00 62 00. An empty list gives no bytes and so the empty text.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += 4 + 2 * line.size();
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QString& line : lines) {
        qToLittleEndian<quint32>(static_cast<quint32>(line.size()), out);
        out += 4;
        qToLittleEndian<char16_t>(line.utf16(), line.size(), out);
        out += 2 * line.size();
    }
    return EncodeBase64Bytes(bytes);
}

std::optional<QStringList> StringListFromText(QStringView text)
{
    bool ok = false;
    const QByteArray bytes = DecodeBase64Bytes(text, &ok);
    if (!ok)
        return std::nullopt;
    QStringList lines;
    const char* in = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A partial length field fails the whole list.
        if (left < 4)
            return std::nullopt;
        const quint32 count = qFromLittleEndian<quint32>(in);
        in += 4;
        left -= 4;
        // The count is checked against half the remaining bytes, so 2 * count is never computed
        // for a huge count. A line longer than the data left fails the list.
        if (count > static_cast<quint64>(left) / 2)
            return std::nullopt;
        // The line is created uninitialized, and the copy on the next line fills all `count`
        // units.
        QString line(static_cast<qsizetype>(count), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(in, count, line.data());
        in += 2 * qsizetype(count);
        left -= 2 * qsizetype(count);
        lines << std::move(line);
    }
    return lines;
}

namespace detail {

// Only the name in both forms and the kind are set here. Every other field keeps its default.
TPropertyInfo NewPropertyInfo(const char* name, TPropertyKind kind)
{
    TPropertyInfo info;
    info.Name = QString::fromUtf8(name);
    info.Utf8Name = QByteArray(name);
    info.Kind = kind;
    return info;
}

} // namespace detail

} // namespace pyrax
