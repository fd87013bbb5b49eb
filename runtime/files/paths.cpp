/*
 * Text-only path helpers. Long-path prefixes are recognised, added and removed by comparing
 * against three fixed prefix strings, and names and extensions are cut at the last "/" and ".".
 * Wildcards are matched by one loop that backs up to the last "*" it met. Two character tests
 * split the reserved set: one for single names, and one for whole paths, where separators and ":"
 * may stand.
 */
#include "runtime/files/paths.h"

#include <algorithm>

namespace pyrax {

namespace {

const QString kExtendedPrefix = QStringLiteral("\\\\?\\");
const QString kUncPrefix = QStringLiteral("\\\\?\\UNC\\");
const QString kNetworkStart = QStringLiteral("\\\\");

// Refuses control characters (below 0x20) and the nine reserved ones, separators and ':' among
// them; IsValidPath tests a whole path with this, so any "/" makes a path invalid.
bool IsForbiddenInName(QChar c)
{
    if (c.unicode() < 0x20)
        return true;
    switch (c.unicode()) {
    case '<':
    case '>':
    case '?':
    case '"':
    case ':':
    case '|':
    case '\\':
    case '/':
    case '*':
        return true;
    default:
        return false;
    }
}

// Characters a Windows path may not hold anywhere (separators and the drive colon may).
bool IsForbiddenInPath(QChar c)
{
    if (c.unicode() < 0x20)
        return true;
    switch (c.unicode()) {
    case '<':
    case '>':
    case '?':
    case '"':
    case '|':
    case '*':
        return true;
    default:
        return false;
    }
}

// The length of the prefix text of `type`: 8 for "\\?\UNC\", 4 for "\\?\", 0 for none.
qsizetype PrefixLength(TLongPathPrefixType type)
{
    switch (type) {
    case TLongPathPrefixType::lppExtendedUNC:
        return kUncPrefix.size();
    case TLongPathPrefixType::lppExtended:
        return kExtendedPrefix.size();
    case TLongPathPrefixType::lppNone:
        break;
    }
    return 0;
}

// `path` without trailing "/"; the root keeps its one "/".
QString WithoutTrailingDelimiters(const QString& path)
{
    qsizetype end = path.size();
    // Stops at index 1, so "/" and "//" both give "/"; "/a//b//" gives "/a//b".
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    return path.left(end);
}

// Index where the file name of `path` begins (after its last "/").
qsizetype NameStart(const QString& path)
{
    // lastIndexOf answers -1 when there is no "/", so a bare name starts at 0.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

} // namespace

TLongPathPrefixType GetLongPathPrefixType(const QString& path)
{
    // The UNC prefix begins with the plain extended one, so it is tested first; otherwise
    // "\\?\UNC\srv" would be taken as lppExtended.
    if (path.startsWith(kUncPrefix))
        return TLongPathPrefixType::lppExtendedUNC;
    if (path.startsWith(kExtendedPrefix))
        return TLongPathPrefixType::lppExtended;
    return TLongPathPrefixType::lppNone;
}

QString AddLongPathPrefix(const QString& path)
{
    if (GetLongPathPrefixType(path) != TLongPathPrefixType::lppNone)
        return path;
    // A third backslash means there is no server name, and any reserved path character (the '?'
    // included) rules out a network path; either case falls through to the plain prefix.
    // "\\srv\share\x" becomes "\\?\UNC\srv\share\x".
    const bool network = path.size() > 2 && path.startsWith(kNetworkStart) && path.at(2) != QLatin1Char('\\')
                         && std::none_of(path.begin(), path.end(), IsForbiddenInPath);
    if (network)
        return kUncPrefix + path.mid(2);
    return kExtendedPrefix + path;
}

QString AddLongPathPrefixOfType(const QString& path, TLongPathPrefixType type)
{
    switch (type) {
    case TLongPathPrefixType::lppExtended:
        return kExtendedPrefix + path;
    case TLongPathPrefixType::lppExtendedUNC:
        // The type is applied as given, without looking at the prefix `path` already has; a
        // leading "\\" is dropped so the server name follows the UNC prefix directly.
        return kUncPrefix + (path.startsWith(kNetworkStart) ? path.mid(2) : path);
    case TLongPathPrefixType::lppNone:
        break;
    }
    return path;
}

QString RemoveLongPathPrefix(const QString& path)
{
    switch (GetLongPathPrefixType(path)) {
    case TLongPathPrefixType::lppExtendedUNC:
        // Puts back the "\\" that AddLongPathPrefix took away, so adding and removing round-trip.
        return kNetworkStart + path.mid(kUncPrefix.size());
    case TLongPathPrefixType::lppExtended:
        return path.mid(kExtendedPrefix.size());
    case TLongPathPrefixType::lppNone:
        break;
    }
    return path;
}

QString GetFolderName(const QString& path)
{
    const QString bare = WithoutTrailingDelimiters(path);
    if (bare == QLatin1String("/"))
        return QString();
    return bare.mid(NameStart(bare));
}

QString GetFileExtension(const QString& path)
{
    const qsizetype start = NameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // dot == -1 (no dot), dot == start (a leading dot, ".bashrc") and dot < start (a dot in a
    // folder, "/u.v/readme") all give no extension; "/a/.config.xml" has start 3 and dot 10,
    // giving ".xml".
    if (dot <= start)
        return QString();
    return path.mid(dot);
}

QString RemoveExtension(const QString& path)
{
    return path.left(path.size() - GetFileExtension(path).size());
}

bool IsValidPath(const QString& text)
{
    // Only the prefix is skipped, so its '?' does not count; the rest is tested character by
    // character as one name.
    const QString bare = text.mid(PrefixLength(GetLongPathPrefixType(text)));
    return std::none_of(bare.begin(), bare.end(), IsForbiddenInName);
}

bool WildcardMatch(QStringView text, QStringView mask)
{
    qsizetype t = 0;
    qsizetype m = 0;
    // starMask is the index of the last "*" met (-1: none yet), starText the text index up to
    // which that star swallows; only this last star is ever retried.
    qsizetype starMask = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == text[t])) {
            ++m;
            ++t;
        } else if (starMask >= 0) {
            // On a mismatch after a star, the star takes one more character and the mask resumes
            // just after it: for "abc" against "*c", 'a' and 'b' are absorbed this way, then 'c'
            // matches. Each retry moves starText on by one, so the work stays within text length
            // times mask length.
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // With the text used up, only trailing stars may remain, each matching nothing ("a" against
    // "a*").
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace pyrax
