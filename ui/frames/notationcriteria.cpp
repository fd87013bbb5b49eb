/*
 * Builds the case-change frame around a single drop-down. Each entry's ID is the notation rule's
 * own number, except kLowerCaseId, which stands for lower case. The four upper-case rules sit in a
 * submenu under "Schreibe groß". LoadData and SaveData convert between that single ID and the
 * stored pair of case type and rule.
 */
#include "ui/frames/notationcriteria.h"

#include "kit/buttons/dropdownbutton.h"
#include "runtime/system/translation.h"

#include <QtWidgets/QLabel>

namespace pyrax {
namespace {

using N = TNotationOperation;

constexpr TChoiceItem kUpperItems[] = {
    { static_cast<int>(N::nooUpAfterSpaces), u"nach Leerzeichen", u"Schreibe nach Leerzeichen groß" },
    { static_cast<int>(N::nooUpAfterNonLit), u"nach Nichtbuchstaben", u"Schreibe nach Nichtbuchstaben groß" },
    { static_cast<int>(N::nooUpFirstLetter), u"den ersten Buchstaben", u"Schreibe den ersten Buchstaben groß" },
    { static_cast<int>(N::nooUpFirstChar), u"das erste Zeichen", u"Schreibe das erste Zeichen groß" },
};

// The third entry has ID -1 and carries kUpperItems as its own entries, so the four "nach …" /
// "den/das erste …" rules are reached through it rather than at the top level.
constexpr TChoiceItem kItems[] = {
    { TFrameNotationCriteria::kLowerCaseId, u"Schreibe alles klein" },
    { static_cast<int>(N::nooUpAll), u"Schreibe alles groß" },
    { -1, u"Schreibe groß", nullptr, kUpperItems },
};

} // namespace

TFrameNotationCriteria::TFrameNotationCriteria(TOperationPartType partType) : TBoundFrameOf(partType)
{
    RegisterText(QStringLiteral("alles"));
    QLabel* descr = NewLabel(QStringLiteral("lblDescr"), QStringLiteral("Groß-/Kleinschreibung:"));
    FType = NewChoice(QStringLiteral("dbtnType"));
    descr->setBuddy(FType);
    SetChoiceItems(FType, kItems);
    AddWidget(descr);
    AddRow(QStringLiteral("pnlMain"), { FType });
}

void TFrameNotationCriteria::ResetData()
{
    // The reset choice is an upper-case rule, so SaveData right after a reset stores catUpperCase
    // with nooUpAfterSpaces.
    FType->SetTextId(static_cast<int>(N::nooUpAfterSpaces));
}

void TFrameNotationCriteria::LoadData(const TNotationData& stored)
{
    // Lower case is decided by the case type alone, whatever rule is stored with it. Any other
    // case shows the rule's number as the entry ID; for example, stored nooUpAll selects "Schreibe
    // alles groß".
    FType->SetTextId(stored.FCaseType == TCaseType::catLowerCase ? kLowerCaseId : static_cast<int>(stored.FOperation));
}

void TFrameNotationCriteria::SaveData(TNotationData& stored)
{
    const int id = FType->TextId();
    // kLowerCaseId is 1000, so it cannot collide with a rule number that is used as an ID.
    if (id == kLowerCaseId) {
        stored.FCaseType = TCaseType::catLowerCase;
        stored.FOperation = static_cast<N>(0);
    } else {
        stored.FCaseType = TCaseType::catUpperCase;
        // Every other ID is taken to be a rule number, so the upper case is written together with
        // that rule.
        stored.FOperation = static_cast<N>(id);
    }
}

} // namespace pyrax
