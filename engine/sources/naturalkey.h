#pragma once
// Sort keys that order as NaturalCompareText (runtime/text/utils.h) orders
// texts, compared as plain texts: a sort of many files compares each pair
// with one fast comparison of two prepared texts instead of walking both
// texts' natural forms again for every comparison.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace pyrax {

// A text whose ordinal order (QString::compare) among the keys of texts that
// hold a digit "0" to "9" is the order NaturalCompareText gives those texts
// with `dropZeros`: the natural form of the text (its upper-case units, each
// digit run led by its "9"s), in which each run of "9"s is written as one
// "9" and two units that order runs of different lengths as the natural
// forms do. Texts without a digit compare as UpCaseUnits of the text
// (NaturalCompareText compares them plainly, ignoring case).
QString NaturalSortKey(QStringView text, bool dropZeros);

// Whether `text` holds a digit "0" to "9".
bool HasDigit(QStringView text);

} // namespace pyrax
