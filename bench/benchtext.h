#pragma once
// The word text the text benchmarks share: lines of 5 to 15 words from a
// fixed vocabulary, CR LF breaks, about 40 MB. Built once per process.

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <random>

namespace pyrax::bench {

inline constexpr qsizetype kTextSize = 40 * 1024 * 1024;

// 5000 distinct word-like terms of 3 to 10 letters.
inline const QStringList& Vocabulary()
{
    static const QStringList words = [] {
        std::mt19937 rng(1);
        std::uniform_int_distribution<int> len(3, 10);
        std::uniform_int_distribution<int> letter(0, 25);
        QStringList list;
        QSet<QString> seen;
        while (list.size() < 5000) {
            QString w;
            const int n = len(rng);
            for (int i = 0; i < n; ++i)
                w += QChar(u'a' + letter(rng));
            if (!seen.contains(w)) {
                seen.insert(w);
                list << w;
            }
        }
        return list;
    }();
    return words;
}

// Lines of 5 to 15 words of the vocabulary, each ending in "." and CR LF.
inline const QString& WordText()
{
    static const QString text = [] {
        const QStringList& words = Vocabulary();
        std::mt19937 rng(2);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(words.size()) - 1);
        std::uniform_int_distribution<int> lineLen(5, 15);
        QString t;
        t.reserve(kTextSize + 200);
        while (t.size() < kTextSize) {
            const int n = lineLen(rng);
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    t += QLatin1Char(' ');
                t += words[pick(rng)];
            }
            t += QLatin1StringView(".\r\n");
        }
        return t;
    }();
    return text;
}

} // namespace pyrax::bench
