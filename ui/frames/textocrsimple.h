#pragma once
// The sub-frame of one of two search terms: the term with its toggles and
// which occurrence of it counts. The second term's first direction reads
// "hinter Text 1": it is searched behind the first one.

#include "ui/frames/settingsframe.h"

#include "runtime/text/types.h"

namespace pyrax {

class TFrameOcrSimple;
class TTermEditor;

class TFrameTextOcrSimple : public TSubFrame {
    Q_OBJECT
public:
    // The first term, empty, in a one-line edit.
    explicit TFrameTextOcrSimple(QWidget* parent = nullptr);

    // True for the first term, false for the second; takes effect at the
    // next filling of the entries (Reset, SetOcrInfo).
    void SetFirstPart(bool value);
    bool FirstPart() const { return FFirstPart; }

    TOccurenceInfo OcrInfo() const;
    // Fills the entries anew and shows `info`; one Change.
    void SetOcrInfo(const TOccurenceInfo& info);
    // An empty term, nothing ticked, the first occurrence.
    void Reset();

    TTermEditor* Term() const { return FTerm; }
    TFrameOcrSimple* Occurrence() const { return FOccurrence; }

    // Registers the texts of the occurrence entries; safe to call again.
    static void RegisterTexts();

private:
    bool FFirstPart = true;
    TTermEditor* FTerm;
    TFrameOcrSimple* FOccurrence;
};

} // namespace pyrax
