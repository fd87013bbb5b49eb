/*
 * Decodes the Base64 mask options into the filter's two mask lists, one mask per non-empty line;
 * an inactive list is left empty.
 */
#include "engine/sources/filter.h"

#include "runtime/text/base64.h"

namespace pyrax {

namespace {

// Empty when `which` is inactive, so the caller's assignment clears the old masks.
QStringList masksOf(TActiveExclusions active, TExclusion which, QStringView base64Masks)
{
    if (!active.contains(which))
        return {};
    return TExclusionFilter::MaskLines(DecodeBase64(base64Masks));
}

} // namespace

void TExclusionFilter::UpdateFolders(TActiveExclusions active, QStringView base64Masks)
{
    FFolders = masksOf(active, TExclusion::xclFolders, base64Masks);
}

void TExclusionFilter::UpdateFiles(TActiveExclusions active, QStringView base64Masks)
{
    FFiles = masksOf(active, TExclusion::xclFiles, base64Masks);
}

QStringList TExclusionFilter::MaskLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Running up to i == n flushes the last line, which has no break after it; CR LF counts as one
    // break, and empty lines are dropped: "a\r\n\r\nb" gives a and b.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != u'\r' && text[i] != u'\n')
            continue;
        if (i > start)
            lines << text.mid(start, i - start).toString();
        if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace pyrax
