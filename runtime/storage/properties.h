#pragma once
// Stored properties: the named values of a settings class that are written to
// and read from XML (runtime/storage/xml.h), copied by Assign and compared.
//
// A class lists its stored properties once, in a table built on first use.
// A derived class's table begins with its base's properties and adds its own,
// in declaration order (that is the order in which they are written):
//
//     class TTextOcsData : public TSerData {
//     public:
//         static const TPropertyTable& PropertyTable()
//         {
//             using C = TTextOcsData;
//             static const TPropertyTable table(u"TTextOcsData", TSerData::PropertyTable(), {
//                 Property("Text", &C::FText),
//                 Property("IgnoreCase", &C::FIgnoreCase),
//                 Property("OcrType", &C::FOcrType),
//             });
//             return table;
//         }
//         const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
//         ...
//     };
//
// Every class with properties of its own has its own table and overrides
// StoredProperties; a class without any may keep its base's table. The table
// must be that of the object's class or of an ancestor: the accessors cast the
// object to the class that declared the property. A class that owns nested
// objects (std::unique_ptr) implements its copy constructor with
// AssignStoredProperties.
//
// The kind of a property follows the C++ type of its value:
//   QString text | bool Boolean | signed integers integer | unsigned integers
//   unsigned | PYRAX_ENUM enumerations enumeration | TEnumSet<E> set |
//   double, float floating-point | QChar character | QStringList string list |
//   a class derived from TStoredObject (held by value or std::unique_ptr) object.
//
// Stored text forms: the text itself; "True"/"False"; decimal numbers;
// the member name; "[a,b]" (read with or without brackets); the shortest
// decimal form that reads back to the same number ("." as decimal sign);
// the character's code as a decimal number; for a string list the Base64 block
// of its lines (StringListToText); for an object "(ClassName)".

#include "runtime/system/enumnames.h"

#include <QtCore/QByteArray>
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace pyrax {

class TPropertyTable;

// An object whose settings are stored properties.
class TStoredObject {
public:
    virtual ~TStoredObject() = default;

    // The property table of the object's class (or of its nearest ancestor
    // that has one).
    virtual const TPropertyTable& StoredProperties() const = 0;

    // The names of the properties to store, in storing order. By default every
    // property of the table that is not read-only.
    virtual QStringList GetPropertiesToSerialize() const;

    // The class name that the table gives.
    QString ClassName() const;

protected:
    TStoredObject() = default;
    TStoredObject(const TStoredObject&) = default;
    TStoredObject& operator=(const TStoredObject&) = default;
};

// An object that names the subset of its properties to store (the line
// filter's item, the text filter, an action, the options). Such classes derive
// from this instead of TStoredObject.
class IAmXmlSerializable : public TStoredObject {
public:
    // The names of the properties to store, in storing order.
    QStringList GetPropertiesToSerialize() const override = 0;
};

enum class TPropertyKind {
    pkText,
    pkInteger,
    pkUnsigned,
    pkBoolean,
    pkEnumeration,
    pkSet,
    pkFloat,
    pkCharacter,
    pkObject,
    pkStringList,
};

// One stored property. Made by Property / ReadOnlyProperty, never by hand.
struct TPropertyInfo {
    QString Name;
    QByteArray Utf8Name; // the XML element name
    TPropertyKind Kind = TPropertyKind::pkText;
    // Listed and readable, but never written, read from XML or copied.
    bool ReadOnly = false;

    // The value's stored text form (an object gives "(ClassName)").
    std::function<QString(const TStoredObject&)> GetText;
    // Sets the value from its stored text form; false, value unchanged, when
    // the text does not convert. Empty for read-only and object properties.
    std::function<bool(TStoredObject&, QStringView)> SetText;
    // The nested object (object kind only); the holder owns it.
    std::function<TStoredObject*(TStoredObject&)> Nested;
    // Copies the value (nested objects property by property).
    std::function<void(TStoredObject&, const TStoredObject&)> Copy;
    // True when both holders have equal values.
    std::function<bool(const TStoredObject&, const TStoredObject&)> Equal;

    // The nested object of a const holder (object kind only; may be null).
    const TStoredObject* NestedOf(const TStoredObject& holder) const
    {
        return Nested ? Nested(const_cast<TStoredObject&>(holder)) : nullptr;
    }
};

// The stored properties of one class, in storing order. Build one per class as
// a function-local static; it never changes afterwards and is safe to read
// from any thread.
class TPropertyTable {
public:
    // The table of a class without a stored base class.
    TPropertyTable(QStringView className, std::vector<TPropertyInfo> properties);
    // The table of a class derived from the class of `base`: the base's
    // properties first, then `properties`. Names must not repeat.
    TPropertyTable(QStringView className, const TPropertyTable& base, std::vector<TPropertyInfo> properties);
    TPropertyTable(const TPropertyTable&) = delete;
    TPropertyTable& operator=(const TPropertyTable&) = delete;

    // The name of the class ("TTextOcsData"); also its element name in XML.
    const QString& ClassName() const { return FClassName; }
    // The base class's table, or null.
    const TPropertyTable* Base() const { return FBase; }
    // All properties, the base's first.
    std::span<const TPropertyInfo> Properties() const { return FProperties; }
    // The property named `name` (exact spelling), or null.
    const TPropertyInfo* Find(QStringView name) const;
    // The names of the properties that are not read-only, in order.
    const QStringList& WrittenNames() const { return FWrittenNames; }
    // True when this is `other` or a table that extends it (directly or not).
    bool IsSameOrDerivedFrom(const TPropertyTable& other) const;

private:
    QString FClassName;
    const TPropertyTable* FBase = nullptr;
    std::vector<TPropertyInfo> FProperties;
    std::vector<int> FByName; // indexes sorted by name, for Find
    QStringList FWrittenNames;
};

// Copies every property of `target`'s table that is not read-only from
// `source`, nested objects property by property. Does nothing and gives false
// unless `source` is of `target`'s class or of a class derived from it.
bool AssignStoredProperties(TStoredObject& target, const TStoredObject& source);

// True when both objects have the same table and equal values in every
// property (nested objects compared property by property).
bool StoredPropertiesEqual(const TStoredObject& a, const TStoredObject& b);

// The names of the properties in which `a` and `b` differ, nested ones as
// "PartInfo.Count"; {"(class)"} when the tables differ. Empty when equal.
QStringList StoredPropertyDifferences(const TStoredObject& a, const TStoredObject& b);

// The stored text form of the property `name`; empty when there is none.
QString GetPropertyText(const TStoredObject& object, QStringView name);

// Sets the property `name` from its stored text form; false (nothing changed)
// when there is no such writable property or the text does not convert.
bool SetPropertyText(TStoredObject& object, QStringView name, QStringView text);

// --- Text forms of the value kinds ---------------------------------------

// "True" or "False".
QString BoolToText(bool value);
// "True" / "False" ignoring case and surrounding blanks; nothing otherwise.
std::optional<bool> BoolFromText(QStringView text);
// A decimal integer (surrounding blanks ignored), or nothing.
std::optional<qint64> IntegerFromText(QStringView text);
// A decimal integer without sign (surrounding blanks ignored), or nothing.
std::optional<quint64> UnsignedFromText(QStringView text);
// The shortest decimal form that reads back to `value` ("." as decimal sign).
QString FloatToText(double value);
// A decimal number with "." (or a single "," as written by German systems), or nothing.
std::optional<double> FloatFromText(QStringView text);
// The lines as a Base64 block (CR LF after every 76 characters) of their
// UTF-16LE code units, each line preceded by its length in code units as a
// 32-bit little-endian number. Keeps every line exactly, also lines that hold
// line breaks; the empty text for an empty list.
QString StringListToText(const QStringList& lines);
// The lines of such a block, or nothing when the block is damaged.
std::optional<QStringList> StringListFromText(QStringView text);

namespace detail {

template <class T>
struct EnumSetTraits : std::false_type {
};
template <class E>
struct EnumSetTraits<TEnumSet<E>> : std::true_type {
    using Enum = E;
};

template <class T>
struct ObjectTraits : std::false_type {
};
template <class T>
requires std::is_base_of_v<TStoredObject, T>
struct ObjectTraits<T> : std::true_type {
    static TStoredObject* Get(T& value) { return &value; }
};
template <class T>
requires std::is_base_of_v<TStoredObject, T>
struct ObjectTraits<std::unique_ptr<T>> : std::true_type {
    static TStoredObject* Get(std::unique_ptr<T>& value) { return value.get(); }
};

template <class>
inline constexpr bool kUnsupported = false;

} // namespace detail

// The property kind of values of type T.
template <class T>
constexpr TPropertyKind StoredKindOf()
{
    if constexpr (std::is_same_v<T, QString>)
        return TPropertyKind::pkText;
    else if constexpr (std::is_same_v<T, bool>)
        return TPropertyKind::pkBoolean;
    else if constexpr (std::is_same_v<T, QChar>)
        return TPropertyKind::pkCharacter;
    else if constexpr (std::is_same_v<T, QStringList>)
        return TPropertyKind::pkStringList;
    else if constexpr (NamedEnum<T>)
        return TPropertyKind::pkEnumeration;
    else if constexpr (detail::EnumSetTraits<T>::value)
        return TPropertyKind::pkSet;
    else if constexpr (std::is_floating_point_v<T>)
        return TPropertyKind::pkFloat;
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return TPropertyKind::pkInteger;
    else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>)
        return TPropertyKind::pkUnsigned;
    else if constexpr (detail::ObjectTraits<T>::value)
        return TPropertyKind::pkObject;
    else
        static_assert(detail::kUnsupported<T>, "no stored property kind for this type");
}

// The stored text form of a value (not for objects).
template <class T>
QString StoredValueToText(const T& value)
{
    constexpr TPropertyKind kind = StoredKindOf<T>();
    if constexpr (kind == TPropertyKind::pkText)
        return value;
    else if constexpr (kind == TPropertyKind::pkBoolean)
        return BoolToText(value);
    else if constexpr (kind == TPropertyKind::pkCharacter)
        return QString::number(static_cast<uint>(value.unicode()));
    else if constexpr (kind == TPropertyKind::pkStringList)
        return StringListToText(value);
    else if constexpr (kind == TPropertyKind::pkEnumeration)
        return EnumToName(value);
    else if constexpr (kind == TPropertyKind::pkSet)
        return SetToText(value);
    else if constexpr (kind == TPropertyKind::pkFloat)
        return FloatToText(static_cast<double>(value));
    else if constexpr (kind == TPropertyKind::pkInteger)
        return QString::number(static_cast<qint64>(value));
    else if constexpr (kind == TPropertyKind::pkUnsigned)
        return QString::number(static_cast<quint64>(value));
    else
        static_assert(detail::kUnsupported<T>, "objects have no value text");
}

// The value of a stored text form, or nothing when it does not convert
// (unknown member name, a number that does not parse or is out of range).
template <class T>
std::optional<T> StoredValueFromText(QStringView text)
{
    constexpr TPropertyKind kind = StoredKindOf<T>();
    if constexpr (kind == TPropertyKind::pkText) {
        return text.toString();
    } else if constexpr (kind == TPropertyKind::pkBoolean) {
        return BoolFromText(text);
    } else if constexpr (kind == TPropertyKind::pkCharacter) {
        const auto code = UnsignedFromText(text);
        if (!code || *code > 0xFFFF)
            return std::nullopt;
        return QChar(static_cast<char16_t>(*code));
    } else if constexpr (kind == TPropertyKind::pkStringList) {
        return StringListFromText(text);
    } else if constexpr (kind == TPropertyKind::pkEnumeration) {
        return EnumFromName<T>(text);
    } else if constexpr (kind == TPropertyKind::pkSet) {
        return SetFromText<typename detail::EnumSetTraits<T>::Enum>(text);
    } else if constexpr (kind == TPropertyKind::pkFloat) {
        const auto number = FloatFromText(text);
        if (!number)
            return std::nullopt;
        return static_cast<T>(*number);
    } else if constexpr (kind == TPropertyKind::pkInteger) {
        const auto number = IntegerFromText(text);
        if (!number || *number < std::numeric_limits<T>::min() || *number > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*number);
    } else if constexpr (kind == TPropertyKind::pkUnsigned) {
        const auto number = UnsignedFromText(text);
        if (!number || *number > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*number);
    } else {
        static_assert(detail::kUnsupported<T>, "objects have no value text");
    }
}

namespace detail {

TPropertyInfo NewPropertyInfo(const char* name, TPropertyKind kind);

template <class T>
bool ValuesEqual(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (a != a && b != b); // NaN equals NaN here
    else
        return a == b;
}

// A value property through a getter (const C&) -> T and an optional setter
// (C&, T); C is the class that declares it.
template <class C, class T, class Get, class Set>
TPropertyInfo ValueProperty(const char* name, Get get, Set set, bool readOnly)
{
    static_assert(std::is_base_of_v<TStoredObject, C>, "the holder must be a TStoredObject");
    TPropertyInfo info = NewPropertyInfo(name, StoredKindOf<T>());
    info.ReadOnly = readOnly;
    info.GetText = [get](const TStoredObject& o) {
        return StoredValueToText<T>(std::invoke(get, static_cast<const C&>(o)));
    };
    info.Equal = [get](const TStoredObject& a, const TStoredObject& b) {
        return ValuesEqual<T>(std::invoke(get, static_cast<const C&>(a)), std::invoke(get, static_cast<const C&>(b)));
    };
    if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
        info.SetText = [set](TStoredObject& o, QStringView text) {
            std::optional<T> value = StoredValueFromText<T>(text);
            if (!value)
                return false;
            std::invoke(set, static_cast<C&>(o), std::move(*value));
            return true;
        };
        info.Copy = [get, set](TStoredObject& target, const TStoredObject& source) {
            std::invoke(set, static_cast<C&>(target), T(std::invoke(get, static_cast<const C&>(source))));
        };
    }
    return info;
}

} // namespace detail

// A stored property held in the field `field` of C; its kind follows the
// field's type. An object field (T or std::unique_ptr<T>, T a TStoredObject)
// is an object property: written and read as the nested object's properties,
// copied property by property into the holder's own object.
template <class C, class T>
TPropertyInfo Property(const char* name, T C::*field)
{
    if constexpr (detail::ObjectTraits<T>::value) {
        static_assert(std::is_base_of_v<TStoredObject, C>, "the holder must be a TStoredObject");
        TPropertyInfo info = detail::NewPropertyInfo(name, TPropertyKind::pkObject);
        info.Nested = [field](TStoredObject& o) { return detail::ObjectTraits<T>::Get(static_cast<C&>(o).*field); };
        const auto nested = info.Nested;
        info.GetText = [nested](const TStoredObject& o) {
            const TStoredObject* n = nested(const_cast<TStoredObject&>(o));
            return n ? QLatin1Char('(') + n->ClassName() + QLatin1Char(')') : QString();
        };
        info.Copy = [nested](TStoredObject& target, const TStoredObject& source) {
            TStoredObject* t = nested(target);
            const TStoredObject* s = nested(const_cast<TStoredObject&>(source));
            if (t && s)
                AssignStoredProperties(*t, *s);
        };
        info.Equal = [nested](const TStoredObject& a, const TStoredObject& b) {
            const TStoredObject* x = nested(const_cast<TStoredObject&>(a));
            const TStoredObject* y = nested(const_cast<TStoredObject&>(b));
            return x && y ? StoredPropertiesEqual(*x, *y) : x == y;
        };
        return info;
    } else {
        return detail::ValueProperty<C, T>(
            name, [field](const C& o) -> const T& { return o.*field; },
            [field](C& o, T value) { o.*field = std::move(value); }, false);
    }
}

// A stored property read through `get` (const C&) -> value and written through
// `set` (C&, value): member functions (&C::Values, &C::SetValues) or lambdas.
// Its kind follows the getter's value type. Give C explicitly: Property<C>(...).
template <class C, class Get, class Set>
TPropertyInfo Property(const char* name, Get get, Set set)
{
    using T = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    return detail::ValueProperty<C, T>(name, std::move(get), std::move(set), false);
}

// A property that is listed and can be read, but is never written to XML,
// read from it or copied. Give C explicitly: ReadOnlyProperty<C>(...).
template <class C, class Get>
TPropertyInfo ReadOnlyProperty(const char* name, Get get)
{
    using T = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    return detail::ValueProperty<C, T>(name, std::move(get), nullptr, true);
}

} // namespace pyrax
