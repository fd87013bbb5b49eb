#pragma once
// Matching a search term of one or more lines against the lines of a file: the
// options of one search pass, the matcher of one term line, and the check of
// one file, which finds every block of consecutive lines that match the term
// line by line.
//
// A line is matched in one of three modes, chosen in this order:
//   1. Placeholders (either placeholder flag set with a non-empty text): the
//      one-character placeholder stands for exactly one character, the run
//      placeholder for one or more; every other term character, regular
//      expression signs included, stands for itself. The first match is the
//      leftmost one, and of those the one whose runs are longest, taken from
//      the first run on; with whole words a rejected match is searched past.
//   2. Regular expression: the term line is a PCRE pattern. Whole words has no
//      effect. An invalid pattern matches nothing.
//   3. Plain: the term line occurs in the line; with whole words, at a place
//      where no letter or digit continues it (on a side where the term itself
//      ends in a letter or digit, as everywhere in the program).
// Case is ignored by upper-casing term and line per UTF-16 unit; with
// IgnoreSurroundingSpaces both lose leading and trailing tabs and space
// separators first. A line matches only when the first match that counts is
// at least one character long, so an empty term line matches no line.
//
// Characters are UTF-16 units, also for the placeholders. CheckFile and
// CheckText change no matcher: one TSearchTextManager can check files on
// several threads at once.
//
// A plain term whose first line is ASCII is looked for in a file's bytes
// first when the file is read in UTF-8 or in a page that reads bytes below
// 80 hex as those characters (searchbytes.h): a file without it is only
// counted, a file with it has only the lines that hold it decoded. The
// result is what decoding the whole file gives; files where a character
// beyond ASCII could turn into a character of the term (a dotless i, a long
// s, when case is ignored) are decoded whole.

#include "engine/sources/searchbytes.h"
#include "runtime/encodings/encodings.h"
#include "runtime/files/readfile.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pyrax {

class TRegex;

// The options of one search pass.
struct TSearchParams {
    // Each line of the term (CR LF, CR or LF end a line) must match one line of a block.
    QString SearchTerm;
    bool MatchCase = false;
    bool WholeWords = false;
    bool IgnoreSurroundingSpaces = false;
    bool InterpretAsRegex = false;
    // Only the first character of a placeholder text counts.
    QString PlaceholderForMultipleChars = QStringLiteral("*");
    QString PlaceholderForOneChar = QStringLiteral("?");
    bool UsePlaceholderForMultipleChars = false;
    bool UsePlaceholderForOneChar = false;

    // Copies all nine fields of `task`.
    void AssignSearchParams(const TSearchParams& task) { *this = task; }
    bool operator==(const TSearchParams&) const = default;
};

// One file line of a matched block.
struct TMatchedLineInfo {
    int LineNumber = 0; // counted from 1
    QString LineText;   // the line as read: neither case-converted nor trimmed
};

// The file lines that matched the term lines, one per term line, consecutive.
struct TMatchedBlock {
    std::vector<TMatchedLineInfo> Lines;
};

// What a pass did with a file.
enum class TSearchFileState {
    sfsNotSearched, // not (yet) checked, the pass was canceled before it, or NotSearchedReason
    sfsSearched,    // read and searched
    sfsUnreadable,  // could not be read as text (ReadError tells why)
    sfsBinary,      // holds a 00 byte without a UTF-16 or UTF-32 mark; not searched
};

// One file of a pass. Only a file that was read and searched can be a hit:
// checking sets Checked exactly when a block was found.
struct TSearchFileInfo {
    // A file to search: checked, no blocks, 0 lines.
    TSearchFileInfo() = default;
    explicit TSearchFileInfo(const QString& fileName, bool checked = true) : FileName(fileName), Checked(checked) {}
    // Empties the blocks and the name, sets Checked and 0 lines, not searched.
    void Reset();
    // The number of matched blocks.
    qsizetype BlockCount() const { return static_cast<qsizetype>(MatchedBlocks.size()); }

    QString FileName;                         // full path
    std::vector<TMatchedBlock> MatchedBlocks; // in the order found
    // A hit of the pass; while a pass is prepared: to be searched. The search
    // window lets the user change it, which decides what the next pass searches.
    bool Checked = true;
    int LineCount = 0; // lines of the file when it was checked
    TSearchFileState State = TSearchFileState::sfsNotSearched;
    TCodePageError ReadError; // with sfsUnreadable
    // With sfsNotSearched after the file was checked: why it could not be
    // searched (a regular expression too complex for its text); translated.
    QString NotSearchedReason;
    // The folder (canonical) whose walk met the file; empty for a file of
    // the file list. Handed over with the file, so that the rules for links
    // met in walks hold when it enters the file list.
    QString WalkRoot;
};

// The matcher of one term line.
class TSearchTextInfo {
public:
    // Prepares `searchTerm` (one term line) under a copy of `params` and builds
    // the pattern of its mode.
    TSearchTextInfo(const TSearchParams& params, const QString& searchTerm);
    ~TSearchTextInfo();
    TSearchTextInfo(TSearchTextInfo&&) noexcept;
    TSearchTextInfo& operator=(TSearchTextInfo&&) noexcept;

    // `text` upper-cased per unit unless MatchCase, then, with
    // IgnoreSurroundingSpaces, without leading and trailing tabs and space separators.
    static QString PrepareText(QStringView text, const TSearchParams& params);

    // Prepares a file line and takes it as the line this matcher stands for.
    void SetLineText(QStringView line);
    // Takes an already prepared line and that line as read.
    void ImportPreparedText(const QString& preparedLine, const QString& originalLine);
    // The prepared line taken last, and that line as read.
    const QString& LineText() const { return FLineText; }
    const QString& OriginalLineText() const { return FOriginalLineText; }

    // Whether the line taken last matches.
    bool IsMatch() const { return MatchesPrepared(FLineText); }
    // Whether a prepared line matches.
    bool MatchesPrepared(QStringView preparedLine) const;
    // A text that every matching prepared line holds (plain mode: the
    // prepared term line); empty when there is none to tell.
    QString RequiredText() const;
    // Whether the term line is matched as plain text (no placeholder, no
    // regular expression); then a line matches only when it holds RequiredText(),
    // and none when that is empty.
    bool IsPlain() const { return FMode == TMode::Plain; }
    // The compiler's message when the term line is an invalid regular
    // expression in regular-expression mode; empty otherwise.
    QString PatternError() const;

private:
    enum class TMode { Placeholder, Regex, Plain };
    // A part of a placeholder term between runs: fixed length, each unit
    // either itself or any one unit.
    struct TSegment {
        std::vector<char16_t> Units;
        std::vector<bool> Any;
        qsizetype Size() const { return static_cast<qsizetype>(Units.size()); }
    };

    bool MatchesPlaceholders(QStringView line) const;
    static bool SegmentAt(const TSegment& segment, QStringView line, qsizetype position);
    static qsizetype FindSegmentForward(const TSegment& segment, QStringView line, qsizetype from, qsizetype lastStart);
    static qsizetype FindSegmentBackward(const TSegment& segment, QStringView line, qsizetype lastStart);

    TSearchParams FParams;
    TMode FMode = TMode::Plain;
    QString FTerm;
    QString FLineText;
    QString FOriginalLineText;
    std::vector<TSegment> FSegments; // placeholder mode: segments between runs
    std::shared_ptr<const TRegex> FRegex;
};

// What one thread keeps from file to file while it checks files: the room
// the files are read into, and the room a line is prepared in.
struct TSearchWorkspace {
    TReadBuffer Buffer;
    std::vector<char16_t> Line;
};

// The matchers of all term lines of one pass.
class TSearchTextManager {
public:
    // One matcher per term line of `params` (copied).
    // `defaultCodePage` is the code page of files of plain ASCII.
    explicit TSearchTextManager(const TSearchParams& params, std::uint32_t defaultCodePage = 65001);

    // The term's lines: CR LF, CR and LF end a line; a break at the end adds no line.
    static QStringList SplitTerm(const QString& term);

    qsizetype Count() const { return static_cast<qsizetype>(FItems.size()); }
    const TSearchTextInfo& Item(qsizetype index) const { return FItems[index]; }

    // The first term line's pattern error (regular-expression mode only); empty when none.
    QString PatternError() const;

    // Reads the file in its code page (the byte-order mark, else UTF-8 when it
    // is valid UTF-8, else the default code page for ASCII, else Windows-1252)
    // and finds its blocks. Never throws: an unreadable or binary file ends
    // with that state, no blocks and Checked false; so does a file on which a
    // regular expression hit its limit, as not searched with the reason.
    void CheckFile(TSearchFileInfo& info) const;
    // The same, reading into the room of `work` (one workspace per thread).
    void CheckFile(TSearchFileInfo& info, TSearchWorkspace& work) const;

    // Finds every block in `text` (cut into lines like TLines: CR LF, CR, LF
    // and 00 end a line; a non-empty rest is a last line): LineCount, blocks,
    // Checked exactly when a block was found, state searched; or, when a
    // regular expression hit its limit, no blocks, state not searched and
    // NotSearchedReason.
    void CheckText(QStringView text, TSearchFileInfo& info) const;

    const TSearchParams& Params() const { return FParams; }

private:
    // How the bytes of a file read into characters, for the search in its bytes.
    enum class TByteText { btAscii, btUtf8, btAnsi };
    // The search in bytes a pass can make.
    enum class TByteSearch {
        bsNone,    // none: every file is decoded whole
        bsNoMatch, // no line can match: the lines are only counted
        bsTerm,    // the lines that hold FByteTerm are decoded and matched
    };

    void PrepareByteSearch();
    // Checks `bytes` (no mark) in their bytes; false, with `info` untouched,
    // where that cannot give the result of decoding them whole.
    bool CheckBytes(QByteArrayView bytes, TByteText kind, TSearchFileInfo& info, TSearchWorkspace& work) const;
    // Whether `bytes` read as `kind` could hold the term where its bytes do
    // not stand (or hold a byte the page refuses): then they are decoded whole.
    bool MayHideTerm(QByteArrayView bytes, TByteText kind) const;
    // The characters of one line's bytes, as decoding the whole text gives them.
    QString DecodeLine(QByteArrayView line, TByteText kind) const;
    // Whether term line `termLine` matches `line` prepared (in `work`).
    bool LineMatches(qsizetype termLine, const QString& line, TSearchWorkspace& work) const;

    TSearchParams FParams;
    std::uint32_t FDefaultCodePage;
    std::vector<TSearchTextInfo> FItems;
    TByteSearch FByteSearch = TByteSearch::bsNone;
    std::optional<TByteTerm> FByteTerm;
    // UTF-8 forms of characters beyond ASCII that prepare to a character of the term.
    std::vector<QByteArray> FHidingUtf8;
    // Bytes of the ANSI page that read as such characters, that do not read
    // as their ASCII character, or that DecodeText refuses.
    std::array<bool, 256> FHidingAnsi{};
    bool FAnyHidingAnsi = false;
};

} // namespace pyrax
