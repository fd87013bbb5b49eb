/*
 * Maps an object's stored properties onto child elements of a pugixml node and back, and loads,
 * parses, saves and prints whole documents. Writing runs from WriteEncodedToXml or
 * WriteSerializableToXml through WritePropertiesToXml and WritePropertyToXml to the private
 * WriteProperty, which recurses into nested objects. Reading runs from ReadSerializableFromXml
 * through ReadPropertiesFromXml to ReadPropertyFromXml, which recurses the same way. Every text
 * crosses between QString and the library's UTF-8 in ToXmlUtf8 and FromXmlUtf8. The Base64 helpers
 * change the object in place, so encoding must come before a write and decoding after a read.
 */
#include "runtime/storage/xml.h"

#include "runtime/files/readfile.h"
#include "runtime/files/safesave.h"
#include "runtime/storage/base64.h"

namespace pyrax {
namespace {

// Written in brackets as the text of each string-list element; reading never checks it.
constexpr const char* kStringListClassName = "TStringList";
// Child element holding a string list's lines; every write removes it and adds it again only for a
// non-empty list text.
constexpr const char* kStringListElement = "DefinedProperties";
// One level of indentation, shared by SaveXmlFile and XmlToText so that saved files and indented
// text look alike.
constexpr const char* kIndent = "  ";
// Stored documents are settings and profiles; anything larger is no such file.
constexpr qint64 kMaxXmlFileSize = 256LL * 1024 * 1024;

// Collects the library's output in a QByteArray held by reference, so the array must outlive the
// writer; chunks are appended in the order the library gives them.
class TByteArrayWriter : public pugi::xml_writer {
public:
    explicit TByteArrayWriter(QByteArray& out) : FOut(out) {}
    void write(const void* data, size_t size) override
    {
        FOut.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& FOut;
};

// The name must already be UTF-8; the match is exact, and only the first child of that name is
// returned.
pugi::xml_node ChildElement(pugi::xml_node node, const QByteArray& utf8Name)
{
    return node.child(utf8Name.constData());
}

// Reuses an existing element so that rewriting replaces its text instead of adding a duplicate;
// when several share the name, only the first is reused.
pugi::xml_node ElementForWriting(pugi::xml_node parent, const QByteArray& utf8Name)
{
    pugi::xml_node element = ChildElement(parent, utf8Name);
    return element ? element : parent.append_child(utf8Name.constData());
}

// Writes one property by its kind. Object and string-list elements carry a bracketed header as
// their text and their content as child elements; text properties may be dropped under etOmit;
// every other kind becomes the element's text.
void WriteProperty(pugi::xml_node element, const TStoredObject& object, const TPropertyInfo& info,
                   TEmptyTexts emptyTexts)
{
    switch (info.Kind) {
    case TPropertyKind::pkObject: {
        // The header goes in first, then the nested properties go into the same element under the
        // same empty-text rule; a null nested object leaves only the header.
        pugi::xml_node target = ElementForWriting(element, info.Utf8Name);
        SetXmlText(target, info.GetText(object));
        if (const TStoredObject* nested = info.NestedOf(object))
            WriteSerializableToXml(target, *nested, emptyTexts);
        return;
    }
    case TPropertyKind::pkStringList: {
        pugi::xml_node target = ElementForWriting(element, info.Utf8Name);
        SetXmlText(target, QLatin1Char('(') + QLatin1StringView(kStringListClassName) + QLatin1Char(')'));
        // Removes every lines block, not just the first, so that an empty list written after a
        // full one leaves no stale lines.
        while (pugi::xml_node old = target.child(kStringListElement))
            target.remove_child(old);
        const QString block = info.GetText(object);
        // No block for an empty list text; reading a list element without one gives the empty
        // list.
        if (!block.isEmpty())
            SetXmlText(target.append_child(kStringListElement), block);
        return;
    }
    case TPropertyKind::pkText: {
        const QString text = info.GetText(object);
        // Removes every element of that name, including one from an earlier write, so a later read
        // keeps the object's default instead of setting an empty text.
        if (text.isEmpty() && emptyTexts == TEmptyTexts::etOmit) {
            while (pugi::xml_node old = ChildElement(element, info.Utf8Name))
                element.remove_child(old);
            return;
        }
        SetXmlText(ElementForWriting(element, info.Utf8Name), text);
        return;
    }
    default:
        SetXmlText(ElementForWriting(element, info.Utf8Name), info.GetText(object));
        return;
    }
}

} // namespace

// --- Elements ----------------------------------------------------------------

QByteArray ToXmlUtf8(QStringView text)
{
    return text.toUtf8();
}

QString FromXmlUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString XmlText(pugi::xml_node element)
{
    return FromXmlUtf8(element.text().get());
}

void SetXmlText(pugi::xml_node element, QStringView text)
{
    // A null node is ignored, so callers may pass the result of a failed lookup.
    if (!element)
        return;
    // An empty element stays "<Name />" rather than getting an empty text node.
    if (text.isEmpty() && !element.text())
        return;
    // Replaces the first text child or adds one; existing child elements stay, which lets object
    // and list elements hold both a header and children.
    element.text().set(ToXmlUtf8(text).constData());
}

pugi::xml_node ChildElement(pugi::xml_node node, QStringView name)
{
    // Converts the name on every call; the UTF-8 overload takes a name already converted, such as
    // Utf8Name.
    return ChildElement(node, ToXmlUtf8(name));
}

pugi::xml_node FirstChildElement(pugi::xml_node node)
{
    // Skips text, comments and other non-element nodes.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

int CountChildElements(pugi::xml_node node)
{
    // Counts element nodes only, so the bracketed header of an object is not counted: a Part
    // element with a header and Count, Label and Side gives 3.
    int count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            ++count;
    }
    return count;
}

// --- Reading properties --------------------------------------------------------

bool ReadPropertyFromXml(pugi::xml_node element, TStoredObject& object, QStringView name)
{
    if (!element)
        return false;
    // Unknown and read-only names stop here, so an element such as a read-only property's is never
    // applied.
    const TPropertyInfo* info = object.StoredProperties().Find(name);
    if (!info || info->ReadOnly)
        return false;
    // Looks up the same UTF-8 name that WriteProperty writes.
    const pugi::xml_node source = ChildElement(element, info->Utf8Name);
    if (!source)
        return false;
    switch (info->Kind) {
    case TPropertyKind::pkObject: {
        // Reads into the existing nested object, so nested properties without an element keep
        // their values; the result is true even if none of them converted.
        TStoredObject* nested = info->Nested(object);
        if (!nested)
            return false;
        ReadSerializableFromXml(source, *nested);
        return true;
    }
    case TPropertyKind::pkStringList:
        // Only the lines block is read and the bracketed header is not checked; without a block,
        // XmlText of the null node is empty, which sets the empty list.
        return info->SetText(object, XmlText(source.child(kStringListElement)));
    default:
        // False when SetText rejects the text, as for a Boolean given "yes".
        return info->SetText(object, XmlText(source));
    }
}

void ReadPropertiesFromXml(pugi::xml_node element, TStoredObject& object, const QStringList& names)
{
    if (!element)
        return;
    // Each name is read on its own; a failed name neither stops the loop nor is reported.
    for (const QString& name : names)
        ReadPropertyFromXml(element, object, name);
}

void ReadSerializableFromXml(pugi::xml_node element, TStoredObject& object)
{
    ReadPropertiesFromXml(element, object, object.GetPropertiesToSerialize());
}

namespace {

// False when the property's stored form is no valid Base64.
bool DecodeTextProperty(TStoredObject& object, const TPropertyInfo& info)
{
    // Anything but a writable text property counts as decoded, so only text properties can be
    // reported as failures.
    if (info.Kind != TPropertyKind::pkText || info.ReadOnly || !info.SetText)
        return true;
    bool ok = false;
    const QString decoded = DecodeBase64(info.GetText(object), &ok);
    // An invalid value stays as it was read.
    if (ok)
        info.SetText(object, decoded);
    return ok;
}

} // namespace

QStringList ReadDecodedFromXml(pugi::xml_node element, TStoredObject& object)
{
    QStringList undecoded;
    if (!element)
        return undecoded;
    const TPropertyTable& table = object.StoredProperties();
    for (const QString& name : object.GetPropertiesToSerialize()) {
        // Decodes only after a successful read, so a default such as "001" whose element is
        // missing is never turned into other characters. Find cannot return null here:
        // ReadPropertyFromXml returns true only after finding the same name in the same table.
        if (ReadPropertyFromXml(element, object, name) && !DecodeTextProperty(object, *table.Find(name)))
            undecoded.append(name);
    }
    return undecoded;
}

// --- Writing properties --------------------------------------------------------

bool WritePropertyToXml(pugi::xml_node element, const TStoredObject& object, QStringView name, TEmptyTexts emptyTexts)
{
    const TPropertyInfo* info = object.StoredProperties().Find(name);
    // Stops debug builds; in release an unknown name only makes the call return false.
    Q_ASSERT_X(info, "WritePropertyToXml", "the object has no stored property of that name");
    if (!element || !info || info->ReadOnly)
        return false;
    WriteProperty(element, object, *info, emptyTexts);
    return true;
}

void WritePropertiesToXml(pugi::xml_node element, const TStoredObject& object, const QStringList& names,
                          TEmptyTexts emptyTexts)
{
    // Results are dropped, so a rejected name writes nothing and the remaining names are still
    // written.
    for (const QString& name : names)
        WritePropertyToXml(element, object, name, emptyTexts);
}

void WriteSerializableToXml(pugi::xml_node element, const TStoredObject& object, TEmptyTexts emptyTexts)
{
    WritePropertiesToXml(element, object, object.GetPropertiesToSerialize(), emptyTexts);
}

void WriteEncodedToXml(pugi::xml_node element, TStoredObject& object, TEmptyTexts emptyTexts)
{
    // Encodes in place before writing, so the object is left holding Base64 texts.
    EncodeStringProperties(object);
    WriteSerializableToXml(element, object, emptyTexts);
}

void EncodeStringProperties(TStoredObject& object)
{
    // Walks the whole property table, not the serialized names, so texts that are never written
    // are encoded too; nested objects have kind pkObject and stay plain.
    for (const TPropertyInfo& info : object.StoredProperties().Properties()) {
        if (info.Kind == TPropertyKind::pkText && !info.ReadOnly && info.SetText)
            info.SetText(object, EncodeBase64(info.GetText(object)));
    }
}

void DecodeStringProperties(TStoredObject& object)
{
    // Failures are ignored here; ReadDecodedFromXml is the variant that reports them.
    for (const TPropertyInfo& info : object.StoredProperties().Properties())
        DecodeTextProperty(object, info);
}

// --- Documents ---------------------------------------------------------------

TResult<void, TXmlLoadResult> LoadXmlFile(const QString& path, pugi::xml_document& doc)
{
    // Emptied first so that no failure leaves the previous content in doc.
    doc.reset();
    // Reading stops at kMaxXmlFileSize, which rdfTooLarge reports.
    const TResult<QByteArray, TReadFailure> read = ReadRegularFile(path, kMaxXmlFileSize);
    switch (read.Reason()) {
    case TReadFailure::rdfNone:
        break;
    case TReadFailure::rdfNotFound:
        return Fail(TXmlLoadResult::xlrMissing, QStringLiteral("The file does not exist."));
    case TReadFailure::rdfIsFolder:
        return Fail(TXmlLoadResult::xlrUnreadable, QStringLiteral("The path is a folder."));
    case TReadFailure::rdfTooLarge:
        return Fail(TXmlLoadResult::xlrUnreadable, QStringLiteral("The file is too large."));
    case TReadFailure::rdfNotRegular:
    case TReadFailure::rdfFailed:
    case TReadFailure::rdfReplaced:
        // These reasons keep the reader's own message.
        return Fail(TXmlLoadResult::xlrUnreadable, read.ErrorText());
    }
    const QByteArray& data = read.Value();
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), kXmlParseOptions, pugi::encoding_auto);
    if (!parsed) {
        // Reset again because a failed parse can leave part of the tree in doc.
        doc.reset();
        return Fail(TXmlLoadResult::xlrMalformed,
                    QStringLiteral("%1 (at byte %2)").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset));
    }
    return Success();
}

TResult<void, TXmlLoadResult> ParseXmlText(QStringView text, pugi::xml_document& doc)
{
    doc.reset();
    const QByteArray utf8 = ToXmlUtf8(text);
    const pugi::xml_parse_result parsed =
        doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), kXmlParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        doc.reset();
        return Fail(TXmlLoadResult::xlrMalformed, QStringLiteral("%1 (at character %2)")
                                                      .arg(QString::fromUtf8(parsed.description()))
                                                      .arg(QString::fromUtf8(utf8.left(parsed.offset)).size()));
    }
    return Success();
}

TResult<void, TFileFailure> SaveXmlFile(const pugi::xml_document& doc, const QString& path)
{
    QByteArray bytes;
    const pugi::xml_node first = doc.first_child();
    // A declaration already in doc is written by the save itself; otherwise one is put in front,
    // because format_no_declaration keeps the library from adding its own.
    if (!first || first.type() != pugi::node_declaration)
        bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    TByteArrayWriter writer(bytes);
    doc.save(writer, kIndent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return SaveBytesToFile(path, bytes);
}

QString XmlToText(pugi::xml_node node, bool indented)
{
    QByteArray bytes;
    TByteArrayWriter writer(bytes);
    // format_raw writes the node on one line, with no line breaks or indentation.
    node.print(writer, kIndent, indented ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
    return QString::fromUtf8(bytes);
}

} // namespace pyrax
