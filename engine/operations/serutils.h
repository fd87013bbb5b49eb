#pragma once
// Settings data in XML: the part elements of profiles and of the default
// settings ("FrameL", "FrameR", "Frame"). A part element holds one element
// named after the data class, and that one element per stored property in
// declaration order:
//
//   <FrameL><TTextOcsData><OpPartType>optReplaceText</OpPartType>
//     <Text>YWJj</Text><IgnoreCase>True</IgnoreCase>...</TTextOcsData></FrameL>
//
// The data object's own texts are written in their Base64 form (base64.h) and
// left out when empty, so that reading keeps the default; texts of nested
// objects (PartInfo, StartInfo, EndInfo) stay plain. Reading decodes only
// the texts it read: a default that was not in the file is never decoded.

#include "engine/operations/sertypes.h"

#include <QtCore/QStringView>

#include <pugixml.hpp>

#include <memory>

namespace pyrax {

// The part type that a part element holds: the "OpPartType" of its first child
// element; optUnKnown when the element is null or has no child element.
TOperationPartType ReadOpPartType(pugi::xml_node partElement);

// The data object stored in `classElement` (the first child of a part
// element; its name is not checked): made by CreateSerData from the first
// "OpPartType" element in its subtree, then its stored properties read from
// the child elements (a missing one keeps the default; texts decoded from
// Base64). Null when there is no known part type or it makes no object.
std::unique_ptr<TSerData> LoadSerDataFromNode(pugi::xml_node classElement);

// LoadSerDataFromNode of the first child element of a part element; null
// when the part element is null or empty.
std::unique_ptr<TSerData> LoadSerDataFromPart(pugi::xml_node partElement);

// Appends the element `name` under `parent` and writes `data` into it as a
// class element (see above). Nothing when `data` or `parent` is null or
// `name` is empty.
// `data` itself is not changed.
void SaveSerDataToNode(pugi::xml_node parent, QStringView name, const TSerData* data);

} // namespace pyrax
