#pragma once
// Default settings: one saved settings data object per operation part type,
// kept in "DefaultValues.xml" in the data folder. Every new part of an action
// starts from a fresh data object of its part type, overwritten by the saved
// defaults when there are any.
//
//   <Items>
//     <Info><Version>1</Version></Info>
//     <optInsertText><Frame><TTextAndCountData><OpPartType>optInsertText</OpPartType>
//       ...</TTextAndCountData></Frame></optInsertText>
//   </Items>
//
// An entry is always stored under its own part type: a saved object's
// OpPartType is the part type it is kept for, and an element whose data names
// another part type than the element is skipped when reading.

#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "runtime/storage/xml.h"

#include <QtCore/QString>

#include <array>
#include <memory>

namespace pyrax {

class TDefaultSerValues {
public:
    TDefaultSerValues() = default;
    TDefaultSerValues(const TDefaultSerValues&) = delete;
    TDefaultSerValues& operator=(const TDefaultSerValues&) = delete;

    // The saved data object of `part` (still owned here), or null.
    TSerData* GetStoredSer(TOperationPartType part) const;
    // Frees the saved object of `part` and keeps `data` instead (null: no
    // defaults). The object's OpPartType becomes `part`. A part type that makes
    // no data object, or data of another class than the part type's, is refused
    // (the old defaults stay; `data` is freed).
    void SetStoredSer(TOperationPartType part, std::unique_ptr<TSerData> data);
    // Frees every saved object.
    void Clear();

    // A new data object of `part` (null for part types without a data class)
    // with OpPartType `part`, holding the saved defaults when there are any and
    // the class defaults otherwise (a CSV delimiter by the language). Caller owns it.
    std::unique_ptr<TSerData> GetDefaultSer(TOperationPartType part) const;

    // Replaces the saved defaults by those of the file. A missing, empty,
    // unreadable or malformed file changes nothing; the result tells which.
    // An element whose "Frame" is empty or names no part type is skipped.
    TXmlLoadResult Load(const QString& fileName);
    // Writes every saved object (in part-type order, without indentation); the
    // folder is made when missing and an existing file is replaced atomically.
    // False, after the save-error message (not in a command-line run), when
    // the folder cannot be made or the file cannot be written.
    bool Save(const QString& fileName) const;

    // The program-wide defaults; null before CreateInstance and after FreeInstance.
    static TDefaultSerValues* Instance();
    // Creates (or replaces) the program-wide defaults, empty.
    static TDefaultSerValues& CreateInstance();
    // Frees the program-wide defaults.
    static void FreeInstance();

private:
    static constexpr std::size_t kPartCount = static_cast<std::size_t>(EnumCount<TOperationPartType>());
    std::array<std::unique_ptr<TSerData>, kPartCount> FDict;
};

// GetDefaultSer of the program-wide defaults; the class defaults (with
// OpPartType `part`) when there is no program-wide object.
std::unique_ptr<TSerData> GetDefaultSer(TOperationPartType part);

} // namespace pyrax
