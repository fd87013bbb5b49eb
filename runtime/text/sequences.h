#pragma once
// Running values that the replace and insert workers put into a text: the
// values of a number or letter sequence, the lines of a list given by the
// user one after the other, and line indexes handed out in random order.
//
// A sequence keeps one current value per key; the key is made of the folder,
// the file type and the name, each only when the restart flags name it, so a
// sequence starts again for every new folder, file type or name. These objects
// hold the state of one running operation: give each run its own copy.

#include "runtime/text/textoperationtypes.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pyrax {

// The first value of a sequence and how its values are written.
struct TNumberingInfo {
    // The first value.
    std::int32_t FMinValue = 0;
    // The start value as decimal text.
    QString FStartValue = QStringLiteral("0");
    // Values are padded to this many digits or letters (a minus sign comes in
    // front of the padded digits).
    std::int32_t FMinLength = 1;
    QString FPrefix;
    QString FSuffix;

    // Reads the start value the user typed: "" counts as "0"; a text starting
    // with "A".."Z" is letters ("AB" = 28, two letters); otherwise the number
    // without its leading zeros ("001" = 1, three digits; 0 when no number
    // remains). A leading minus sign does not count as a digit.
    void SetStartValue(const QString& startValue);

    bool operator==(const TNumberingInfo&) const = default;
};

// A number or letter sequence with one current value per key.
class TSequenceInfo {
public:
    TNumberingInfo FNumberingInfo;
    TSequenceRestartFlags FSequenceRestart;
    std::int32_t FIncrement = 1;
    TSequenceFormat FSequenceFormat = TSequenceFormat::seqNumber;

    // The key of folder, extension and name under FSequenceRestart: the parts
    // that are not named are left empty; extension and name are lower-cased.
    QString GetKey(const QString& folder, const QString& extension, const QString& name) const;
    // The text of the current value of the key: prefix, padded value, suffix.
    QString GetSequenceValue(const QString& folder, const QString& extension, const QString& name) const;
    // Moves the key's current value on by FIncrement (saturating at the 64-bit limits).
    void AdvanceSequence(const QString& folder, const QString& extension, const QString& name);
    // The key's current value; FMinValue for a key not used yet.
    std::int64_t GetCurrentIndex(const QString& folder, const QString& extension, const QString& name) const;
    // Sets the key's current value.
    void SetCurrentIndex(const QString& folder, const QString& extension, std::int64_t index, const QString& name);
    // Forgets every key, so every sequence starts again at FMinValue.
    void Reset()
    {
        FValues.clear();
        FCommonValue.reset();
    }
    // The text of `value` as this sequence writes it (prefix, padding, suffix).
    QString FormatValue(std::int64_t value) const;

private:
    // Whether every part that the flags name is empty: the key of the engine's
    // calls, kept outside the dictionary so that numbering a million lines
    // hashes nothing.
    bool IsCommonKey(const QString& folder, const QString& extension, const QString& name) const;

    QHash<QString, std::int64_t> FValues;
    std::optional<std::int64_t> FCommonValue;
};

// The lines of a list, handed out one after the other.
struct TLinesAsColumnInfo {
    QStringList FLines;
    QString FPrefix;
    QString FSuffix;
    // Starts again at the first line when the list is used up.
    bool FRepeatText = false;
    // The 0-based index of the current line.
    std::int32_t FIndex = 0;

    // Prefix + current line + suffix; "" when the list is used up (never with
    // FRepeatText, unless the list is empty).
    QString GetCurrentLine() const;
    // Whether GetCurrentLine names a line.
    bool HasCurrentLine() const { return CurrentIndex() >= 0; }
    // Moves to the next line (to the second after starting again with FRepeatText).
    void AdvanceLine();
    // The lines joined by CR LF.
    QString GetText() const;
    // Cuts the text at CR LF, CR and LF into the lines; a break at the very
    // end starts no further line. The index is not changed.
    void SetText(const QString& text);
    // Empties the lines and goes back to the first.
    void Reset();

private:
    // The index GetCurrentLine uses; -1 when the list is used up.
    std::int32_t CurrentIndex() const;
};

// Hands out the numbers 0 .. count - 1 in random order, each once.
class TRandomList {
public:
    // A random number in [0, bound) for bound > 0.
    using TRandomFunc = std::function<std::uint32_t(std::uint32_t bound)>;

    // Fills the list with 0 .. count - 1 (nothing for count <= 0); draws from
    // the system's random generator unless `random` is given (for repeatable tests).
    explicit TRandomList(std::int32_t count, TRandomFunc random = {});

    // Removes and returns an entry chosen uniformly among those left; -1 when none is left.
    std::int32_t GetNext();
    // Whether entries are left.
    bool HasNext() const { return !FItems.empty(); }

private:
    std::vector<std::int32_t> FItems;
    TRandomFunc FRandom;
};

} // namespace pyrax
