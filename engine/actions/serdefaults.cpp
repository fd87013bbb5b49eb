/*
 * Keeps at most one saved settings data object per operation part type, in an array indexed by the
 * part type's ordinal, and hands out fresh objects for new action parts. GetDefaultSer builds an
 * object with NewData and, when defaults are saved for that part type, copies them over it with
 * AssignSerData. SetStoredSer accepts only data of the part type's own class, recognised by
 * sharing a probe object's StoredProperties table. Load parses the whole file before it clears
 * anything, then refills entry by entry through SetStoredSer; Save writes the entries in part-type
 * order. The program-wide instance sits in one function-local pointer, and the free GetDefaultSer
 * falls back to the class defaults when there is none.
 */
#include "engine/actions/serdefaults.h"

#include "engine/config/pathes.h"
#include "engine/operations/serutils.h"
#include "runtime/files/safesave.h"
#include "runtime/system/translation.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace pyrax {

namespace {

// Element names of the file layout: the root, the version block and the wrapper around each saved
// object.
constexpr QStringView kRoot = u"Items";
constexpr QStringView kInfo = u"Info";
constexpr QStringView kVersion = u"Version";
constexpr QStringView kFrame = u"Frame";
// Written into Info/Version by Save; Load does not read it.
constexpr int kDefaultsVersion = 1;

// The program-wide instance; Instance, CreateInstance and FreeInstance all go through this one
// pointer.
std::unique_ptr<TDefaultSerValues>& ProgramDefaults()
{
    static std::unique_ptr<TDefaultSerValues> defaults;
    return defaults;
}

// Callers either check IsValidOpPartType first or loop over the enum's own ordinals, so the index
// stays below kPartCount.
std::size_t SlotOf(TOperationPartType part)
{
    return static_cast<std::size_t>(part);
}

// A fresh object of `part` with OpPartType set; null when the part type has
// no data class. A CSV file's delimiter follows the program's language, as
// the CSV frame's reset does: German lists take ";", English ones ",".
std::unique_ptr<TSerData> NewData(TOperationPartType part)
{
    std::unique_ptr<TSerData> data = CreateSerData(part);
    if (!data)
        return data;
    data->FOpPartType = part;
    if (auto* csv = dynamic_cast<TCsvData*>(data.get()))
        csv->FDelimType = TLanguageManager::Instance().Language() == TLanguageType::lngDe ? TCsvDelimType::cdtSemicolon
                                                                                          : TCsvDelimType::cdtComma;
    return data;
}

} // namespace

TSerData* TDefaultSerValues::GetStoredSer(TOperationPartType part) const
{
    // An invalid part type gives null instead of reading outside the array.
    return IsValidOpPartType(part) ? FDict[SlotOf(part)].get() : nullptr;
}

void TDefaultSerValues::SetStoredSer(TOperationPartType part, std::unique_ptr<TSerData> data)
{
    if (!IsValidOpPartType(part))
        return;
    if (!data) {
        FDict[SlotOf(part)].reset();
        return;
    }
    // Two objects count as the same class when their StoredProperties tables are the same object;
    // a part type without a data class gives a null probe, which is refused.
    const std::unique_ptr<TSerData> probe = CreateSerData(part);
    if (!probe || &probe->StoredProperties() != &data->StoredProperties())
        return;
    data->FOpPartType = part;
    FDict[SlotOf(part)] = std::move(data);
}

void TDefaultSerValues::Clear()
{
    for (auto& entry : FDict)
        entry.reset();
}

std::unique_ptr<TSerData> TDefaultSerValues::GetDefaultSer(TOperationPartType part) const
{
    std::unique_ptr<TSerData> data = NewData(part);
    if (data) {
        if (const TSerData* stored = GetStoredSer(part)) {
            // The stored values replace the fresh object's values, including the language-based
            // CSV delimiter if the copy carries it.
            AssignSerData(*stored, *data);
            // Set again after the copy, so the result always names `part`.
            data->FOpPartType = part;
        }
    }
    return data;
}

TXmlLoadResult TDefaultSerValues::Load(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (!file.exists())
        return TXmlLoadResult::xlrMissing;
    // An empty file is reported as malformed without being parsed.
    if (file.isFile() && file.size() == 0)
        return TXmlLoadResult::xlrMalformed;
    pugi::xml_document doc;
    const TXmlLoadResult result = LoadXmlFile(fileName, doc).Reason();
    if (result != TXmlLoadResult::xlrLoaded)
        return result;

    // Cleared only after a successful parse, so a bad file leaves the old defaults in place.
    Clear();
    const pugi::xml_node root = doc.document_element();
    // "Info"/"Version" is not needed: there has only ever been version 1.
    for (int ordinal = 0; ordinal < EnumCount<TOperationPartType>(); ++ordinal) {
        const auto part = static_cast<TOperationPartType>(ordinal);
        const pugi::xml_node element = ChildElement(root, GetOpPartTypeName(part));
        if (!element)
            continue;
        const pugi::xml_node frame = ChildElement(element, kFrame);
        // Data of another part type than the element's would start new
        // actions of this part type with foreign settings.
        if (ReadOpPartType(frame) != part)
            continue;
        std::unique_ptr<TSerData> data = LoadSerDataFromPart(frame);
        // An object whose read OpPartType differs from the element's part type is dropped, like
        // the frame check above.
        if (data && data->FOpPartType == part)
            SetStoredSer(part, std::move(data));
    }
    return TXmlLoadResult::xlrLoaded;
}

bool TDefaultSerValues::Save(const QString& fileName) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(ToXmlUtf8(kRoot).constData());
    SetXmlText(root.append_child(ToXmlUtf8(kInfo).constData()).append_child(ToXmlUtf8(kVersion).constData()),
               QString::number(kDefaultsVersion));
    for (int ordinal = 0; ordinal < EnumCount<TOperationPartType>(); ++ordinal) {
        const auto part = static_cast<TOperationPartType>(ordinal);
        const TSerData* data = FDict[SlotOf(part)].get();
        if (!data)
            continue;
        pugi::xml_node element = root.append_child(ToXmlUtf8(GetOpPartTypeName(part)).constData());
        SaveSerDataToNode(element, kFrame, data);
    }

    // The declaration is prepended by hand; the body is written without indentation.
    const QByteArray bytes =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + XmlToText(doc, false).toUtf8();
    const QString folder = QFileInfo(fileName).absolutePath();
    // Both making the folder and writing the file must succeed; either failing leads to the error
    // message.
    if (QDir().mkpath(folder) && SaveBytesToFile(fileName, bytes))
        return true;
    ShowSaveError();
    return false;
}

TDefaultSerValues* TDefaultSerValues::Instance()
{
    return ProgramDefaults().get();
}

TDefaultSerValues& TDefaultSerValues::CreateInstance()
{
    // Any earlier instance is freed, and with it its saved objects.
    ProgramDefaults() = std::make_unique<TDefaultSerValues>();
    return *ProgramDefaults();
}

void TDefaultSerValues::FreeInstance()
{
    ProgramDefaults().reset();
}

std::unique_ptr<TSerData> GetDefaultSer(TOperationPartType part)
{
    if (const TDefaultSerValues* defaults = TDefaultSerValues::Instance())
        return defaults->GetDefaultSer(part);
    // Without a program-wide instance the class defaults are used, still with OpPartType and the
    // language's CSV delimiter set.
    return NewData(part);
}

} // namespace pyrax
