#pragma once
// Test helper: gives every stored property of a settings data object a value
// that differs from the default of its class, so that a copy or a stored and
// re-read object that lost any property shows up in StoredPropertyDifferences.

#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <map>

namespace pyrax::testing {

// A text that needs the UTF-8 form of the stored Base64 (ő has no
// Windows-1252 byte), holds a CR LF and a ":" and is long enough for the
// Base64 lines to wrap.
inline QString SampleText(const QString& name)
{
    return QStringLiteral("Wert %1 \u0151\u20ac:\r\n").arg(name) + QString(80, QLatin1Char('x'));
}

// Non-default members for the enumeration and set properties, by property
// name; the first one the property accepts and that differs is taken.
inline const std::map<QString, QStringList>& SampleMembers()
{
    static const std::map<QString, QStringList> members = {
        { "OcrType", { "octIndexFromEnd", "octAll" } },
        { "OcrType2", { "octIndexFromEnd" } },
        { "PosType", { "octIndexFromEnd" } },
        { "StartPosType", { "octAll" } },
        { "EndPosType", { "octIndexFromEnd" } },
        { "CharType", { "chtAlpha" } },
        { "CharType2", { "chtPunct" } },
        { "RelativePos", { "repBetween" } },
        { "RelPos", { "repBeyond" } },
        { "Repetition", { "warXTimes" } },
        { "CompareObjectType", { "cotVariable" } },
        { "CompareType", { "cmpEndsStr" } },
        { "Operation", { "lboBeforeOccurrence", "nooUpAll", "lioIndentLikeLineRel", "ldoDeleteDuplicateLines" } },
        { "MoveToType", { "mtoMoveToPos" } },
        { "SequenceType", { "sqtRandom" } },
        { "SequenceFormat", { "seqLetters" } },
        { "TrimType", { "trtEnd" } },
        { "CaseType", { "catLowerCase" } },
        { "DeleteOperation", { "deoDeleteTrailingLineBreak" } },
        { "LineBreak", { "lbr10" } },
        { "DelimType", { "cdtOther" } },
        { "RepetitionType", { "artRepeatWhile" } },
        { "FileProperty", { "sokExtension" } },
        { "Restriction", { "warLineContains" } },
        { "VertDirection", { "vdDown", "vdUp" } },
        { "Amount", { "amtExactly" } },
        { "Whitespace", { "wstSpace" } },
        { "RestartFlags", { "[srFolder,srName]" } },
        { "TrimOptions", { "[trmTabs]" } },
        { "ReplaceFlags", { "[rfReplaceAll,rfWholeWordsOnly]" } },
    };
    return members;
}

// Sets every written property of `object` (nested objects included) to a
// non-default value; OpPartType is left to the caller.
inline void FillSample(TStoredObject& object)
{
    const TPropertyTable& table = object.StoredProperties();
    for (const QString& name : object.GetPropertiesToSerialize()) {
        if (name == u"OpPartType")
            continue;
        const TPropertyInfo& info = *table.Find(name);
        const QString before = info.GetText(object);
        bool set = false;
        switch (info.Kind) {
        case TPropertyKind::pkText:
            set = SetPropertyText(object, name, SampleText(name));
            break;
        case TPropertyKind::pkInteger:
            set = SetPropertyText(object, name, u"7");
            break;
        case TPropertyKind::pkUnsigned:
            set = SetPropertyText(object, name, u"65001");
            break;
        case TPropertyKind::pkBoolean:
            set = SetPropertyText(object, name, before == u"True" ? u"False" : u"True");
            break;
        case TPropertyKind::pkStringList:
            set = SetPropertyText(
                object, name,
                StringListToText({ TStringListData::PairToStr(u"alt:1", u"neu\u0151"), SampleText(name), QString() }));
            break;
        case TPropertyKind::pkObject:
            FillSample(*info.Nested(object));
            set = true;
            break;
        case TPropertyKind::pkEnumeration:
        case TPropertyKind::pkSet: {
            const auto found = SampleMembers().find(name);
            if (found == SampleMembers().end())
                break;
            for (const QString& member : found->second) {
                if (member != before && SetPropertyText(object, name, member)) {
                    set = true;
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
        EXPECT_TRUE(set) << "no sample value for " << object.ClassName().toStdString() << "." << name.toStdString();
    }
}

} // namespace pyrax::testing
