#pragma once
// The frame of a line filter: the conditions a line must all meet, one row
// each in the kit's line-filter list view, and, for the parts that act on
// one matching line, which one (a number from the start or the end, or all
// of them). The group action itself chooses no occurrence.

#include "ui/frames/settingsframe.h"

namespace pyrax {

class TFrameOcrComplete;
class TFrameOcrSimple;
class TVYXLineFilterListView;

class TFrameLineFilter : public TSettingsFrameOf<TLineFilterData> {
    Q_OBJECT
public:
    // The occurrence choice `partType` asks for (none, simple or full) is
    // shown; the frame starts reset.
    explicit TFrameLineFilter(TOperationPartType partType);

    TVYXLineFilterListView* FilterList() const { return FFilter; }
    TFrameOcrComplete* OcrComplete() const { return FOcrComplete; }
    TFrameOcrSimple* OcrSimple() const { return FOcrSimple; }

protected:
    // One fresh condition row; all matching lines (full choice) or the first
    // from the start (simple choice).
    void ResetData() override;
    // Rows for the stored conditions; the occurrence only where one is shown.
    void LoadData(const TLineFilterData& stored) override;
    // The rows' conditions in row order, stored encoded; the occurrence only
    // where one is shown, else it stays as it was.
    void SaveData(TLineFilterData& stored) override;

private:
    TVYXLineFilterListView* FFilter;
    TFrameOcrComplete* FOcrComplete;
    TFrameOcrSimple* FOcrSimple;
};

} // namespace pyrax
