/*
 * Moves TSerData objects to and from pugixml part elements. Loading takes the part type from the
 * first OpPartType element in the class element's subtree, lets CreateSerData choose the class,
 * reads the stored properties through ReadDecodedFromXml and calls Loaded last. Saving walks
 * GetPropertiesToSerialize in order, skips read-only and unknown properties, and writes text-kind
 * properties itself as Base64. Every other kind goes through WritePropertyToXml.
 */
#include "engine/operations/serutils.h"

#include "runtime/storage/base64.h"
#include "runtime/storage/xml.h"

#include <cstring>

namespace pyrax {

namespace {

constexpr const char* kOpPartTypeElement = "OpPartType";

} // namespace

TOperationPartType ReadOpPartType(pugi::xml_node partElement)
{
    // Only the first element child counts. Text-only content gives a null node and so optUnKnown.
    const pugi::xml_node classElement = FirstChildElement(partElement);
    if (!classElement)
        return TOperationPartType::optUnKnown;
    return GetOpPartTypeFromName(XmlText(classElement.child(kOpPartTypeElement)));
}

std::unique_ptr<TSerData> LoadSerDataFromNode(pugi::xml_node classElement)
{
    if (!classElement)
        return nullptr;
    // find_node searches the whole subtree depth-first, so the first OpPartType in document order
    // wins, even one nested below a property.
    const pugi::xml_node partTypeElement = classElement.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), kOpPartTypeElement) == 0;
    });
    if (!partTypeElement)
        return nullptr;
    const TOperationPartType part = GetOpPartTypeFromName(XmlText(partTypeElement));
    std::unique_ptr<TSerData> data = CreateSerData(part);
    if (!data)
        return nullptr;
    data->FUndecodedTexts = ReadDecodedFromXml(classElement, *data);
    // The part type that chose the class is the one the object serves, even
    // if a damaged file names another one further down.
    data->FOpPartType = part;
    // Loaded runs only after FOpPartType is reset, so it sees the part type that chose the class.
    data->Loaded();
    return data;
}

std::unique_ptr<TSerData> LoadSerDataFromPart(pugi::xml_node partElement)
{
    return LoadSerDataFromNode(FirstChildElement(partElement));
}

void SaveSerDataToNode(pugi::xml_node parent, QStringView name, const TSerData* data)
{
    if (!data || !parent || name.isEmpty())
        return;
    pugi::xml_node partElement = parent.append_child(ToXmlUtf8(name).constData());
    pugi::xml_node classElement = partElement.append_child(ToXmlUtf8(data->ClassName()).constData());
    const TPropertyTable& table = data->StoredProperties();
    for (const QString& propertyName : data->GetPropertiesToSerialize()) {
        const TPropertyInfo* info = table.Find(propertyName);
        // A name missing from the property table, or a read-only one, produces no element.
        if (!info || info->ReadOnly)
            continue;
        if (info->Kind != TPropertyKind::pkText) {
            // etOmit is passed so that empty values of these kinds are left out.
            WritePropertyToXml(classElement, *data, propertyName, TEmptyTexts::etOmit);
            continue;
        }
        // The object's own texts go out in their Base64 form; the object
        // itself stays as it is.
        const QString text = info->GetText(*data);
        // An empty text gets no element, so reading it back keeps the constructor default.
        if (!text.isEmpty())
            SetXmlText(classElement.append_child(info->Utf8Name.constData()), EncodeBase64(text));
    }
}

} // namespace pyrax
