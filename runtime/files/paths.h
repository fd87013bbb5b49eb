#pragma once
// Path routines on "/" paths. They work on the text only and touch no file.
// Comparisons are exact: Linux file systems tell "A" from "a".
//
// The Windows long-path prefixes ("\\?\" and "\\?\UNC\") exist as text
// routines only, for paths that come from Windows; nothing here adds them to
// the paths of real files.

#include <QtCore/QString>

namespace pyrax {

enum class TLongPathPrefixType { lppNone, lppExtended, lppExtendedUNC };

// The kind of long-path prefix that `path` begins with.
TLongPathPrefixType GetLongPathPrefixType(const QString& path);

// A network path (two backslashes, a server name, only valid characters) gets
// its first "\\" replaced by "\\?\UNC\"; any other path gets "\\?\" in front.
QString AddLongPathPrefix(const QString& path);

// `path` with the prefix of `type` (lppNone: unchanged).
QString AddLongPathPrefixOfType(const QString& path, TLongPathPrefixType type);

// "\\?\UNC\" becomes "\\", a leading "\\?\" is removed; other paths unchanged.
QString RemoveLongPathPrefix(const QString& path);

// The last name of a path, without a trailing "/" ("/a/b/" -> "b"); empty for "/".
QString GetFolderName(const QString& path);

// The extension of the file name of `path`: the part of its name from the last
// "." on, dot included. Empty when the name has no "." or only a leading one
// (".bashrc" is a hidden file without extension); dots in folder names never count.
QString GetFileExtension(const QString& path);

// `path` without GetFileExtension(path).
QString RemoveExtension(const QString& path);

// True when every character after a long-path prefix may stand in a file name
// that is valid on every common system: no control character and none of
// < > ? " : | \ / * (wildcards included).
bool IsValidPath(const QString& text);

// Whether all of `text` matches `mask`, where "*" stands for any run of
// characters (also "/") and "?" for one character; compared exactly (callers
// upper-case both for a case-free test). No recursion: a failed "*" is retried
// one character further, so the test is never exponential.
bool WildcardMatch(QStringView text, QStringView mask);

} // namespace pyrax
