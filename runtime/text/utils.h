#pragma once
// Small routines many parts share: growable string and integer arrays, and a
// text comparison that orders numbers inside names by their value.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace pyrax {

// A growable array of strings.
struct TStringArray {
    QStringList FItems;

    // Empties the array, then appends each string of `items` in order.
    void AssignDynArray(const QStringList& items);
    // Appends one string.
    void Add(const QString& text) { FItems.append(text); }
    // The number of strings.
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // The last string; empty when the array is empty.
    QString GetLast() const;
    // Replaces the last string; does nothing when the array is empty.
    void SetLast(const QString& text);
    // All strings concatenated without separator.
    QString Join() const;
    // Empties the array, then appends each line of `lines` decoded from Base64.
    void LoadFromBase64List(const QStringList& lines);

    bool operator==(const TStringArray&) const = default;
};

// A growable array of 32-bit integers.
struct TIntArray {
    std::vector<std::int32_t> FItems;

    // Empties the array, then appends each number of `items` in order.
    void AssignDynArray(std::span<const std::int32_t> items);
    void AssignDynArray(std::initializer_list<std::int32_t> items)
    {
        AssignDynArray(std::span<const std::int32_t>(items.begin(), items.size()));
    }
    // Replaces the content with the numbers from the smaller to the larger of
    // `a` and `b`, both included, ascending.
    void FillRange(std::int32_t a, std::int32_t b);
    // Appends one number.
    void Add(std::int32_t n) { FItems.push_back(n); }
    // Appends all numbers of `items` in order.
    void AddArray(std::span<const std::int32_t> items);
    // The number of numbers.
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // True when the array holds no number.
    bool IsEmpty() const { return FItems.empty(); }
    // The number at the 0-based `index`; 0 (and an assertion in debug builds)
    // for an index outside the array.
    std::int32_t Get(int index) const;
    // The last number; 0 (and an assertion in debug builds) when empty.
    std::int32_t GetLast() const;

    bool operator==(const TIntArray&) const = default;
};

// Negative, 0 or positive as `a` sorts before, like or after `b`, ignoring
// case per UTF-16 unit. When both texts contain a digit "0" to "9", every run
// of digits is weighted by its length first, so "a2" sorts before "a10"; with
// `dropZeros`, zeros that a digit "1" to "9" follows somewhere later are
// ignored ("Bild007" equals "Bild7").
int NaturalCompareText(QStringView a, QStringView b, bool dropZeros);

} // namespace pyrax
