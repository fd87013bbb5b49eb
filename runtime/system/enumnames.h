#pragma once
// Enumerations whose member names are stored (XML settings, profiles) are
// declared once, from one member list, with PYRAX_ENUM. The list produces both
// the enumeration and its name table, so a name can never be copied by hand
// into a second place:
//
//     #define PYRAX_COMPARE_TYPE_MEMBERS(X) X(cmpUnknown) X(cmpContainsStr) ...
//     PYRAX_ENUM(TCompareType, PYRAX_COMPARE_TYPE_MEMBERS)
//
// Members are numbered from 0 in list order. An enumeration nested in a class
// uses PYRAX_NESTED_ENUM inside the class body. The names are found through the
// function PyraxEnumNames(E), looked up by argument-dependent lookup.
//
// TEnumSet<E> is the set type of such an enumeration (at most 64 members).

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#define PYRAX_ENUM_MEMBER_(name) name,
#define PYRAX_ENUM_NAME_(name) #name,

// Declares `enum class Type` with the members of LIST and its name table.
#define PYRAX_ENUM(Type, LIST)                                                                                         \
    enum class Type : int { LIST(PYRAX_ENUM_MEMBER_) };                                                                \
    inline constexpr const char* PyraxEnumNameTable_##Type[] = { LIST(PYRAX_ENUM_NAME_) };                             \
    constexpr std::span<const char* const> PyraxEnumNames(Type)                                                        \
    {                                                                                                                  \
        return PyraxEnumNameTable_##Type;                                                                              \
    }

// The same inside a class body.
#define PYRAX_NESTED_ENUM(Type, LIST)                                                                                  \
    enum class Type : int { LIST(PYRAX_ENUM_MEMBER_) };                                                                \
    static constexpr const char* PyraxEnumNameTable_##Type[] = { LIST(PYRAX_ENUM_NAME_) };                             \
    friend constexpr std::span<const char* const> PyraxEnumNames(Type)                                                 \
    {                                                                                                                  \
        return PyraxEnumNameTable_##Type;                                                                              \
    }

namespace pyrax {

template <class E>
concept NamedEnum = requires(E e)
{
    {
        PyraxEnumNames(e)
        } -> std::same_as<std::span<const char* const>>;
};

// The number of members of E.
template <NamedEnum E>
constexpr int EnumCount()
{
    return static_cast<int>(PyraxEnumNames(E{}).size());
}

// True when `value` is the ordinal of a member of E.
template <NamedEnum E>
constexpr bool EnumOrdinalValid(int value)
{
    return value >= 0 && value < EnumCount<E>();
}

// The member's name exactly as declared; empty for a value outside the enumeration.
template <NamedEnum E>
QString EnumToName(E value)
{
    const int ordinal = static_cast<int>(value);
    if (!EnumOrdinalValid<E>(ordinal))
        return {};
    return QLatin1StringView(PyraxEnumNames(value)[ordinal]);
}

// The member named `name` (compared ignoring ASCII case, surrounding blanks
// ignored), or nothing when E has no such member.
template <NamedEnum E>
std::optional<E> EnumFromName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    const auto names = PyraxEnumNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (trimmed.compare(QLatin1StringView(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<E>(static_cast<int>(i));
    }
    return std::nullopt;
}

// A set of members of E, stored as a bit mask (bit i = member with ordinal i).
template <NamedEnum E>
class TEnumSet {
public:
    static_assert(EnumCount<E>() <= 64, "TEnumSet holds at most 64 members");

    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> members)
    {
        for (E m : members)
            include(m);
    }

    static constexpr TEnumSet fromMask(std::uint64_t mask)
    {
        TEnumSet s;
        s.FBits = mask & AllMask();
        return s;
    }
    static constexpr TEnumSet all() { return fromMask(~std::uint64_t{ 0 }); }

    constexpr std::uint64_t mask() const { return FBits; }
    constexpr bool contains(E m) const { return (FBits & Bit(m)) != 0; }
    constexpr bool isEmpty() const { return FBits == 0; }
    constexpr void include(E m) { FBits |= Bit(m); }
    constexpr void exclude(E m) { FBits &= ~Bit(m); }
    constexpr void set(E m, bool on) { on ? include(m) : exclude(m); }

    constexpr TEnumSet operator|(TEnumSet o) const { return fromMask(FBits | o.FBits); }
    constexpr TEnumSet operator&(TEnumSet o) const { return fromMask(FBits & o.FBits); }
    constexpr bool operator==(const TEnumSet&) const = default;

private:
    static constexpr std::uint64_t Bit(E m) { return std::uint64_t{ 1 } << static_cast<unsigned>(static_cast<int>(m)); }
    static constexpr std::uint64_t AllMask()
    {
        return EnumCount<E>() == 64 ? ~std::uint64_t{ 0 } : ((std::uint64_t{ 1 } << EnumCount<E>()) - 1);
    }

    std::uint64_t FBits = 0;
};

// The stored form of a set: member names in ascending order, joined by ",",
// enclosed in "[" and "]"; "[]" for the empty set.
template <NamedEnum E>
QString SetToText(TEnumSet<E> set)
{
    QStringList names;
    for (int i = 0; i < EnumCount<E>(); ++i) {
        const E m = static_cast<E>(i);
        if (set.contains(m))
            names << EnumToName(m);
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reads a set written with or without the brackets; blanks around names are
// ignored. Nothing when a name is not a member of E.
template <NamedEnum E>
std::optional<TEnumSet<E>> SetFromText(QStringView text)
{
    QStringView body = text.trimmed();
    if (body.startsWith(QLatin1Char('[')) && body.endsWith(QLatin1Char(']')))
        body = body.mid(1, body.size() - 2);
    TEnumSet<E> set;
    if (body.trimmed().isEmpty())
        return set;
    for (QStringView part : body.split(QLatin1Char(','))) {
        const auto member = EnumFromName<E>(part);
        if (!member)
            return std::nullopt;
        set.include(*member);
    }
    return set;
}

} // namespace pyrax
