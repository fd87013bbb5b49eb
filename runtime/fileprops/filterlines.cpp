/*
 * Converts filter criteria to one text line each and back, using fileprops::TFilterItem's property
 * table for the names, order and text forms in both directions. Loading fills a separate list and
 * moves it into the caller's list only once every line has been read, so a failing line leaves
 * `items` as it was.
 */
#include "runtime/fileprops/filterlines.h"

#include "runtime/storage/base64.h"
#include "runtime/system/translation.h"

namespace pyrax {
namespace {

// Shown for a line that cannot be read; %s1 takes the line's number counted from 1.
constexpr const char16_t* kUnreadableFilterLine = u"Die Zeile %s1 der Filterliste kann nicht gelesen werden.";

} // namespace

void RegisterFilterLinesTexts()
{
    // The static's initializer runs only on the first call, so repeated calls register the text
    // once.
    static const bool done = [] {
        RegisterText(QString::fromUtf16(kUnreadableFilterLine));
        return true;
    }();
    (void)done;
}

QStringList SaveFilterItemsToStringList(const fileprops::TFilterItemList& items)
{
    const TPropertyTable& table = fileprops::TFilterItem::PropertyTable();
    QStringList lines;
    for (int i = 0; i < items.Count(); ++i) {
        QStringList parts;
        for (const TPropertyInfo& property : table.Properties()) {
            QString value = property.GetText(items.Item(i));
            // A text may hold anything, also ";", "=" and line breaks: its
            // stored Base64 form holds none of them.
            if (property.Kind == TPropertyKind::pkText)
                value = EncodeBase64(value).remove(u'\r').remove(u'\n');
            parts << property.Name + u'=' + value;
        }
        lines << parts.join(u';');
    }
    return lines;
}

TResult<void, TFilterLinesFailure> LoadFilterItemsFromStringList(fileprops::TFilterItemList& items,
                                                                 const QStringList& lines)
{
    RegisterFilterLinesTexts();
    const TPropertyTable& table = fileprops::TFilterItem::PropertyTable();
    fileprops::TFilterItemList read;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        // Skipped lines still count in `number`, so an error names the entry's position in
        // `lines`.
        if (line.trimmed().isEmpty())
            continue;
        // number + 1 turns the index into a line number, so a failure in the second entry reports
        // "2".
        const auto unreadable = [&] {
            return Fail(TFilterLinesFailure::flfUnreadableLine,
                        TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kUnreadableFilterLine),
                                                                  QString::number(number + 1)));
        };
        auto item = std::make_unique<fileprops::TFilterItem>();
        for (const QStringView part : QStringView(line).split(u';')) {
            const qsizetype equals = part.indexOf(u'=');
            // Catches -1 (no "=", which includes the empty part after a trailing ";") and 0 (an
            // empty name).
            if (equals <= 0)
                return unreadable();
            const TPropertyInfo* property = table.Find(part.left(equals).trimmed());
            // A property without SetText cannot be loaded and fails like an unknown name.
            if (!property || !property->SetText)
                return unreadable();
            QString value = part.mid(equals + 1).toString();
            if (property->Kind == TPropertyKind::pkText) {
                bool ok = false;
                value = DecodeBase64(value, &ok);
                if (!ok)
                    return unreadable();
            }
            if (!property->SetText(*item, value))
                return unreadable();
        }
        read.Add(std::move(item));
    }
    items = std::move(read);
    return Success();
}

} // namespace pyrax
