#pragma once
// Stored properties in XML, and small helpers for the XML documents that hold
// them (options, settings, profiles, default settings).
//
// Each stored property is one child element of a given element, named exactly
// like the property, whose text is the property's stored text form
// (properties.h). Two kinds hold more than a text:
//   object       <PartInfo>(TIndentPartInfo)<Count>1</Count>...</PartInfo>
//                the class name in brackets, then the nested object's own
//                properties by the same rules (its texts stay plain when the
//                holder is encoded: the in-place encoding touches only the
//                holder's own texts);
//   string list  <List>(TStringList)<DefinedProperties>...</DefinedProperties></List>
//                "DefinedProperties" holds the lines as StringListToText gives
//                them; it is left out for an empty list, and reading a present
//                list element without it gives the empty list.
//
// Reading never throws and never discards a value it cannot replace: a missing
// element keeps the property; an empty element sets an empty text, an empty set
// or an empty list; a text that does not convert (an unknown member name,
// "yes" for a Boolean, a number that does not parse or is out of range) keeps
// the property, and the next one is read.
//
// The XML library holds UTF-8; ToXmlUtf8 and FromXmlUtf8 are the one place
// where texts cross over. Documents are parsed with kXmlParseOptions, which
// keep CR characters and blank-only texts of elements exactly, so every text
// written comes back unchanged; the white space between elements of an
// indented document is dropped, and element counts count elements only, so an
// indented and a compact document read alike.

#include "runtime/files/filefailure.h"
#include "runtime/storage/properties.h"
#include "runtime/system/result.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <pugixml.hpp>

namespace pyrax {

// Whether a writer writes text properties whose value is empty. Settings data
// in profiles and default settings leave them out, so that reading keeps the
// default; everything else writes an empty element.
enum class TEmptyTexts { etWrite, etOmit };

// --- Elements ----------------------------------------------------------------

// `text` as the XML library's UTF-8.
QByteArray ToXmlUtf8(QStringView text);
// A text of the XML library.
QString FromXmlUtf8(const char* text);

// The element's text (its first text or CDATA child); empty when it has none.
QString XmlText(pugi::xml_node element);
// Sets the element's text (its first text child), keeping its child elements.
void SetXmlText(pugi::xml_node element, QStringView text);

// The first child element named `name`; a null node when there is none.
pugi::xml_node ChildElement(pugi::xml_node node, QStringView name);
// The first child that is an element (text between elements skipped).
pugi::xml_node FirstChildElement(pugi::xml_node node);
// The number of child elements (text between elements not counted).
int CountChildElements(pugi::xml_node node);

// --- Reading properties --------------------------------------------------------

// Sets the property `name` of `object` from the child element of that name.
// True when it was set; false, and nothing changes, when `element` is null,
// the element is missing, `object` has no writable property `name`, or the text
// does not convert.
bool ReadPropertyFromXml(pugi::xml_node element, TStoredObject& object, QStringView name);

// ReadPropertyFromXml for each name in order.
void ReadPropertiesFromXml(pugi::xml_node element, TStoredObject& object, const QStringList& names);

// ReadPropertiesFromXml with the names the object gives (GetPropertiesToSerialize).
void ReadSerializableFromXml(pugi::xml_node element, TStoredObject& object);

// ReadSerializableFromXml, decoding each text property that it set from its
// Base64 form. Text properties that were not read (their element missing, or
// not named by the object) keep their plain value: decoding a default such as
// "001" would turn it into other characters. Answers the names of the text
// properties whose stored form is no valid Base64 (they keep it as read).
QStringList ReadDecodedFromXml(pugi::xml_node element, TStoredObject& object);

// --- Writing properties --------------------------------------------------------

// Writes the property `name` into the child element of that name, creating it
// or replacing its text. False, nothing written, when `object` has no such
// property (a fault of the caller) or it is read-only. With etOmit an empty
// text property is not written (an existing element of that name is removed).
bool WritePropertyToXml(pugi::xml_node element, const TStoredObject& object, QStringView name,
                        TEmptyTexts emptyTexts = TEmptyTexts::etWrite);

// WritePropertyToXml for each name in order.
void WritePropertiesToXml(pugi::xml_node element, const TStoredObject& object, const QStringList& names,
                          TEmptyTexts emptyTexts = TEmptyTexts::etWrite);

// WritePropertiesToXml with the names the object gives (GetPropertiesToSerialize).
void WriteSerializableToXml(pugi::xml_node element, const TStoredObject& object,
                            TEmptyTexts emptyTexts = TEmptyTexts::etWrite);

// EncodeStringProperties, then WriteSerializableToXml. The object keeps its
// encoded texts afterwards; decode it (or encode a copy) to go on using it.
void WriteEncodedToXml(pugi::xml_node element, TStoredObject& object, TEmptyTexts emptyTexts = TEmptyTexts::etWrite);

// Replaces every text property of the object's table (not read-only; all of
// them, not only those it names for storage; not those of nested objects) by
// its Base64 form (base64.h).
void EncodeStringProperties(TStoredObject& object);

// Replaces every such text property by its Base64 decoding. A value that is no
// valid Base64 is kept as it is.
void DecodeStringProperties(TStoredObject& object);

// --- Documents ---------------------------------------------------------------

// Parse options of every stored document: the library's defaults without
// line-end normalisation, keeping a blank-only text that is an element's only child.
inline constexpr unsigned int kXmlParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// How reading a document went; xlrLoaded is the reason of a success.
enum class TXmlLoadResult {
    xlrLoaded,     // the document holds the file's content
    xlrMissing,    // there is no such file
    xlrUnreadable, // it is a folder, cannot be opened or read, or is too large
    xlrMalformed,  // it is not well-formed XML or has no root element
};

// Reads the XML file at `path` into `doc` (emptied first; left empty unless
// loaded). A failure's text describes it in a few words.
TResult<void, TXmlLoadResult> LoadXmlFile(const QString& path, pugi::xml_document& doc);

// Parses `text` into `doc` (emptied first); xlrMalformed, with the place,
// when it is not well-formed XML with a root element.
TResult<void, TXmlLoadResult> ParseXmlText(QStringView text, pugi::xml_document& doc);

// Writes `doc` to `path` atomically (a temporary file renamed over the old
// one), UTF-8 without byte-order mark, indented, with an XML declaration.
// A failure, the old file untouched, when it cannot be written.
TResult<void, TFileFailure> SaveXmlFile(const pugi::xml_document& doc, const QString& path);

// The XML text of `node` (a document gives all its content), without declaration.
QString XmlToText(pugi::xml_node node, bool indented = true);

} // namespace pyrax
