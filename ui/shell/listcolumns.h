#pragma once
// Column widths of the windows' report lists. Their designs give each column
// a width in design pixels; a caption that a language makes longer, or the
// sort arrow beside it, must not be cut, and a path column takes the room a
// window has instead of shortening its paths.

#include <span>

class QAbstractItemView;
class QHeaderView;

namespace pyrax {

// The width column `section` of `header` needs to show its caption whole, in
// the header's font, with room for a sort arrow when `withSortArrow` is set
// (whether or not the column shows one now).
int CaptionColumnWidth(const QHeaderView& header, int section, bool withSortArrow);

// Widens every column i of `header` (for the entries of `designWidths`) that
// is narrower than designWidths[i] scaled for the DPI, or than its caption
// needs; wider columns keep the width they have (the user's). A column whose
// design width is 0 is left alone. Call it after the captions or the widths
// changed (language, stored widths).
void FitColumnsToCaptions(QHeaderView& header, std::span<const int> designWidths, bool withSortArrow);

// Makes column `section` take whatever width the others leave in the view, so
// its texts are shortened only when the view is really too narrow; the other
// columns keep the widths they are given and stay resizable by the user.
void StretchColumn(QHeaderView& header, int section);

// Gives each column of `sections` in `view` the width its caption and its
// shown rows need, but no more than `share` of the view's width, so the
// stretched column keeps the room the others do not use. With `growOnly` a
// column never gets narrower than it is (texts that grow while a list is
// shown, a width the user chose). Does nothing while the view is hidden.
void FitColumnsToContents(QAbstractItemView& view, std::span<const int> sections, double share, bool growOnly);

// Fits the columns as FitColumnsToContents does whenever the view is shown
// and whenever its model is reset (with `growOnly` then), and widens them
// when rows change: at once for a change after a quiet spell, at most five
// times a second while rows keep changing (the last change is always
// fitted). The view must have its model.
void KeepColumnsFitted(QAbstractItemView& view, std::span<const int> sections, double share, bool growOnly);

} // namespace pyrax
