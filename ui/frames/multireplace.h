#pragma once
// The frame of the replace with a list of term pairs: old terms and new
// terms in two editors side by side, line i of the one and line i of the
// other forming pair i, with the toggles "Aa" and "W". Terms are kept as
// they are typed (any character) and stored as Base64 pairs.

#include "ui/frames/settingsframe.h"

#include <QtCore/QStringList>

namespace pyrax {

class TSynEditMemo;
class TVYXTextCheckBox;

class TFrameMultiReplace : public TSettingsFrameOf<TStringListData> {
    Q_OBJECT
public:
    // Starts reset.
    explicit TFrameMultiReplace(TOperationPartType partType);

    TSynEditMemo* OldMemo() const { return FOld; }
    TSynEditMemo* NewMemo() const { return FNew; }
    TVYXTextCheckBox* CaseBox() const { return FCase; }
    TVYXTextCheckBox* WholeWordsBox() const { return FWholeWords; }

protected:
    // Both editors empty, both toggles off.
    void ResetData() override;
    void LoadData(const TStringListData& stored) override;
    // One pair per line of the longer editor; a missing line is an empty term.
    void SaveData(TStringListData& stored) override;
    void showEvent(QShowEvent* event) override;

private:
    TSynEditMemo* FOld;
    TSynEditMemo* FNew;
    TVYXTextCheckBox* FCase;
    TVYXTextCheckBox* FWholeWords;
};

// The lines of an editor's text: split at CR LF, LF or CR; a break at the
// end starts no further line, and an empty text has none.
QStringList MemoLines(const QString& text);

// The stored pairs of the old and the new terms, one per line of the longer
// list (a missing term is empty).
QStringList TermPairLines(const QStringList& oldTerms, const QStringList& newTerms);

// The old and the new term of a stored pair line: the old one before its
// last ":", the new one behind its first (none: the whole line is the old
// term). Line breaks inside a term, which an editor line cannot hold, become
// blanks.
std::pair<QString, QString> TermsOfPairLine(const QString& line);

} // namespace pyrax
