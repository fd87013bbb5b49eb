/*
 * Turns the Base64 mask options into prepared mask lists and tests paths against them.
 * UpdateFolders and UpdateFiles decode the text, split it into lines and prepare each list.
 * IsValidFolder and IsValidFile then pass the prepared list to Matches. The raw lines are kept for
 * Folders and Files, while matching uses only the prepared copies.
 */
#include "engine/config/exclusionfilter.h"

#include "runtime/files/paths.h"

#include "runtime/storage/base64.h"

namespace pyrax {

namespace {

// An inactive list gives no masks, and its text is then not decoded at all.
QStringList MasksOf(TActiveExclusions active, TExclusion which, QStringView base64Masks)
{
    if (!active.contains(which))
        return {};
    return TExclusionFilter::MaskLines(DecodeBase64(base64Masks));
}

// `text` without one trailing "/" (the root "/" stays).
QStringView WithoutTrailingSlash(QStringView text)
{
    if (text.size() > 1 && text.back() == u'/')
        text.chop(1);
    return text;
}

} // namespace

void TExclusionFilter::UpdateFolders(TActiveExclusions active, QStringView base64Masks)
{
    // The raw lines and the prepared masks are replaced together, so they always come from the
    // same text.
    FFolders = MasksOf(active, TExclusion::xclFolders, base64Masks);
    FFolderMasks = PrepareMasks(FFolders);
}

void TExclusionFilter::UpdateFiles(TActiveExclusions active, QStringView base64Masks)
{
    FFiles = MasksOf(active, TExclusion::xclFiles, base64Masks);
    FFileMasks = PrepareMasks(FFiles);
}

QStringList TExclusionFilter::PrepareMasks(const QStringList& masks)
{
    QStringList prepared;
    prepared.reserve(masks.size());
    for (QString mask : masks) {
        mask.replace(u'\\', u'/');
        if (mask.endsWith(u'/'))
            mask.chop(1);
        if (!mask.isEmpty())
            prepared << mask;
    }
    return prepared;
}

bool TExclusionFilter::Matches(const QStringList& masks, QStringView path)
{
    // "/a/bin/" and "/a/bin" are tested alike; an empty path matches no mask.
    const QStringView subject = WithoutTrailingSlash(path);
    if (subject.isEmpty())
        return false;
    for (const QString& mask : masks) {
        if (WildcardMatch(subject, mask))
            return true;
        // Rule 2: mask "bin" against "/src/app/bin" gives tail 12-3=9, and subject[8] is "/", so
        // it matches; against "/src/app/mybin" the character before is "y". tail >= 1 keeps the
        // index in range.
        const qsizetype tail = subject.size() - mask.size();
        if (tail >= 1 && subject[tail - 1] == u'/' && subject.endsWith(mask))
            return true;
        // Rule 3: "/obj/debug" matches "/p/obj/debug" even though rule 2 fails there (tail 2,
        // subject[1] is "p"), because the mask brings its own "/".
        if (mask.startsWith(u'/') && subject.endsWith(mask))
            return true;
    }
    return false;
}

QStringList TExclusionFilter::MaskLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Letting i reach n treats the end of the text as a line end, so a last line without CR or LF
    // is kept.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (i > start)
            lines << text.mid(start, i - start).toString();
        // CR followed by LF counts as one break, so "a\r\n\r\nb" gives "a" and "b" with no empty
        // line between.
        if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace pyrax
