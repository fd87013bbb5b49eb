// The translation file that ships beside the program must translate every text
// the runtime and the engine register; a text added to the code without its
// English line fails here with the items to add.

#include "engine/actions/actionlist.h"
#include "engine/actions/profilehistory.h"
#include "engine/actions/profileio.h"
#include "engine/app/commandlinerun.h"
#include "engine/app/crashhandler.h"
#include "engine/app/windowsmodule.h"
#include "engine/config/parammanager.h"
#include "engine/config/pathes.h"
#include "engine/operations/operationtexts.h"
#include "engine/operations/variableoperations.h"
#include "engine/output/backup.h"
#include "engine/output/outputinfo.h"
#include "engine/processing/actioncheck.h"
#include "engine/processing/diffmanager.h"
#include "engine/processing/preview.h"
#include "engine/processing/processor.h"
#include "engine/restore/restore.h"
#include "engine/sources/fileinfo.h"
#include "engine/sources/fileparameters.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/encodings/encodings.h"
#include "runtime/encodings/groups.h"
#include "runtime/fileprops/date.h"
#include "runtime/fileprops/fileproperties.h"
#include "runtime/fileprops/filterlines.h"
#include "runtime/fileprops/metatexts.h"
#include "runtime/files/files.h"
#include "runtime/files/readfile.h"
#include "runtime/files/stagedfile.h"
#include "runtime/files/validation.h"
#include "runtime/system/datetimeformat.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "runtime/text/actions.h"
#include "runtime/text/areafilter.h"
#include "runtime/text/csv.h"
#include "runtime/text/filterutils.h"
#include "runtime/text/regex.h"
#include "runtime/update/updatecheck.h"
#include "testing/translationgaps.h"

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

#ifdef PYRAX_LANGUAGE_FILE

// Every registration of the runtime and the engine, including the ones that
// otherwise happen on first use only.
void RegisterAllTexts()
{
    RegisterWorkAreaTexts();
    RegisterCsvTexts();
    RegisterActionTexts();
    (void)GetCompareTypeText(TCompareType::cmpIsEmpty);
    RegisterFileMetadataTexts();
    RegisterDateTexts();
    RegisterDateNameTexts();
    RegisterFilePropertyTexts();
    RegisterFilterLinesTexts();
    RegisterFileTexts();
    RegisterIoValidationTexts();
    RegisterReadFileTexts();
    RegisterStagedFileTexts();
    RegisterRegexTexts();
    RegisterMessageDialogTexts();
    (void)ServerUnreachableText();
    RegisterEncodingTexts();
    RegisterEncodingGroupTexts();

    RegisterOperationTexts();
    (void)TVariableNote().Message();
    RegisterActionListTexts();
    RegisterProfileIOTexts();
    (void)TProfileHistoryInfo();
    RegisterCommandLineRunTexts();
    RegisterCrashReportTexts();
    RegisterWindowsModuleTexts();
    RegisterParamManagerTexts();
    RegisterSaveErrorTexts();
    RegisterPreviewTexts();
    RegisterProcessorTexts();
    RegisterActionCheckTexts();
    RegisterBackupTexts();
    RegisterOutputTexts();
    RegisterRestoreTexts();
    RegisterDiffInfoTexts();
    RegisterInvalidFilesTexts();
    (void)TFileInfoReader::Instance();
}

// Result of CheckStructure: Error holds the first structural fault, which ends the check, while
// Duplicates collects every repeated key.
struct TFileCheck {
    QString Error;
    // Each repeated key as "context | German", once for each extra occurrence; three items "a" in
    // context X give "X | a" twice.
    QStringList Duplicates;
    // The first item that comes before its predecessor, naming both; empty
    // when the items are sorted.
    QString OutOfOrder;
};

// The order of the file (scripts/sort_languages.py sorts it): by German text,
// compared code unit by code unit, then by context, the plain item first.
bool ComesBefore(const QString& german, const QString& context, const QString& otherGerman, const QString& otherContext)
{
    // Compares UTF-16 code units by number, not by locale, so "Z" (0x5A) sorts before "a" (0x61),
    // "Ä" (0xC4) after "z" (0x7A), and a prefix before the longer text.
    const auto byCodeUnit = [](const QString& a, const QString& b) {
        return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                            [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    };
    if (german != otherGerman)
        return byCodeUnit(german, otherGerman);
    // For equal German texts the plain item has an empty context, and an empty string precedes any
    // non-empty one, so the plain item comes first.
    return byCodeUnit(context, otherContext);
}

QString ShownItem(const QString& german, const QString& context, qint64 line)
{
    QString shown = QStringLiteral("\"%1\"").arg(german);
    if (!context.isEmpty())
        shown += QStringLiteral(" (Context \"%1\")").arg(context);
    return shown + QStringLiteral(" at line %1").arg(line);
}

// Reads the file's structure: root "Translation", only "Item" children, each
// with a German text and at most one non-empty "Context"; the same German text
// twice in one context would silently let the later item win. Notes the first
// item out of order.
TFileCheck CheckStructure(const QByteArray& bytes)
{
    TFileCheck check;
    QXmlStreamReader xml(bytes);
    QSet<QString> seen;
    // Element nesting: 1 is the root, 2 an Item, 3 a child of an Item.
    int depth = 0;
    QString german;
    QString context;
    int contexts = 0;
    bool inItem = false;
    qint64 itemLine = 0;
    QString previousGerman;
    QString previousContext;
    // Stays zero until the first item has ended, so the first item is compared with nothing.
    qint64 previousLine = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 1 && name != u"Translation")
                check.Error = QStringLiteral("root element is \"%1\"").arg(name);
            else if (depth == 2 && name != u"Item")
                check.Error = QStringLiteral("unexpected element \"%1\"").arg(name);
            else if (depth == 2) {
                // Clears what the previous item set, so an Item without lngDe is caught as having
                // no German text.
                inItem = true;
                itemLine = xml.lineNumber();
                german.clear();
                context.clear();
                contexts = 0;
            } else if (depth == 3 && name == u"lngDe")
                german = xml.readElementText();
            else if (depth == 3 && name == u"Context") {
                // Trimmed, so a Context of only blanks counts as empty and breaks the rule of one
                // non-empty Context.
                context = xml.readElementText().trimmed();
                ++contexts;
            }
            if (xml.isEndElement())
                --depth; // readElementText() consumed the end tag
        } else if (xml.isEndElement()) {
            // An Item's end tag: depth still counts the Item here and is lowered below.
            if (depth == 2 && inItem) {
                inItem = false;
                // Joins context and German text, e.g. "X | a", or " | b" for a plain item, so one
                // German text in two contexts is no duplicate.
                const QString key = context + QStringLiteral(" | ") + german;
                if (german.isEmpty())
                    check.Error = QStringLiteral("an item without German text");
                else if (contexts > 1 || (contexts == 1 && context.isEmpty()))
                    check.Error = QStringLiteral("the item \"%1\" needs one non-empty Context").arg(german);
                else if (seen.contains(key))
                    check.Duplicates << key;
                seen.insert(key);
                // Only the first disorder is recorded; in the order a, c, b, d, B the item "b" is
                // named, and the later "B" after "d" is not.
                if (previousLine > 0 && check.OutOfOrder.isEmpty()
                    && ComesBefore(german, context, previousGerman, previousContext))
                    check.OutOfOrder = ShownItem(german, context, itemLine) + QStringLiteral(" belongs before ")
                                       + ShownItem(previousGerman, previousContext, previousLine);
                // Each item is compared with the one just before it, not with the greatest item so
                // far.
                previousGerman = german;
                previousContext = context;
                previousLine = itemLine;
            }
            // Lowers depth for every end tag, the root's included, and for the Item after its
            // checks above.
            --depth;
        }
        // The first structural error ends the reading, so at most one error is reported.
        if (!check.Error.isEmpty())
            return check;
    }
    // atEnd() is also true once the parser has failed, so malformed XML leaves the loop and is
    // reported here with the line where reading stopped.
    if (xml.hasError())
        check.Error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return check;
}

// Checks the file that ships; a file that cannot be opened fails at once.
TEST(LanguageFile, IsWellFormedWithOneItemPerText)
{
    QFile file(QStringLiteral(PYRAX_LANGUAGE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << PYRAX_LANGUAGE_FILE;
    const TFileCheck check = CheckStructure(file.readAll());
    EXPECT_TRUE(check.Error.isEmpty()) << check.Error.toStdString();
    EXPECT_TRUE(check.Duplicates.isEmpty()) << "German texts given twice:\n"
                                            << check.Duplicates.join(u'\n').toStdString();
}

// CheckStructure stops at its first error, so OutOfOrder is meaningful only after the structural
// assert passes.
TEST(LanguageFile, IsSortedByGermanTextThenContext)
{
    QFile file(QStringLiteral(PYRAX_LANGUAGE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << PYRAX_LANGUAGE_FILE;
    const TFileCheck check = CheckStructure(file.readAll());
    ASSERT_TRUE(check.Error.isEmpty()) << check.Error.toStdString();
    EXPECT_TRUE(check.OutOfOrder.isEmpty())
        << PYRAX_LANGUAGE_FILE << ": " << check.OutOfOrder.toStdString() << "\nsort it with scripts/sort_languages.py";
}

TEST(LanguageFile, CheckFindsTheFirstItemOutOfOrderAndDuplicates)
{
    // Items as (German, context); the expected first item out of order and
    // duplicate keys.
    struct TCase {
        const char* Name;
        std::vector<std::pair<QString, QString>> Items;
        QString OutOfOrder;
        // In the order the repeated items appear.
        QStringList Duplicates;
    };
    const std::vector<TCase> cases = {
        { "sorted, the context item after its plain one",
          { { u"Abbrechen"_s, {} }, { u"Einfügen"_s, {} }, { u"Einfügen"_s, u"Zwischenablage"_s }, { u"Ende"_s, {} } },
          {},
          {} },
        { "code units: upper case before lower case, umlauts after z",
          { { u"Zeile"_s, {} }, { u"alle"_s, {} }, { u"zwei"_s, {} }, { u"Ändern"_s, {} } },
          {},
          {} },
        { "the first item out of order is named, not a later one",
          { { u"a"_s, {} }, { u"c"_s, {} }, { u"b"_s, {} }, { u"d"_s, {} }, { u"B"_s, {} } },
          u"\"b\" at line 11 belongs before \"c\" at line 7"_s,
          {} },
        { "a context item before its plain one",
          { { u"Einfügen"_s, u"Zwischenablage"_s }, { u"Einfügen"_s, {} } },
          u"\"Einfügen\" at line 8 belongs before \"Einfügen\" (Context \"Zwischenablage\") at line 3"_s,
          {} },
        { "the same text twice in one context",
          { { u"a"_s, {} }, { u"a"_s, u"X"_s }, { u"a"_s, u"X"_s }, { u"b"_s, {} }, { u"b"_s, {} } },
          {},
          { u"X | a"_s, u" | b"_s } },
    };
    // Each case becomes a small file; a Context element is written only for a non-empty context,
    // so a plain item has none.
    for (const TCase& c : cases) {
        QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Translation>\n"_s;
        for (const auto& [german, context] : c.Items) {
            xml += u"  <Item>\n"_s;
            if (!context.isEmpty())
                xml += u"    <Context>"_s + context + u"</Context>\n"_s;
            xml += u"    <lngDe>"_s + german + u"</lngDe>\n    <lngEn>x</lngEn>\n  </Item>\n"_s;
        }
        xml += u"</Translation>\n"_s;
        const TFileCheck check = CheckStructure(xml.toUtf8());
        EXPECT_TRUE(check.Error.isEmpty()) << c.Name << ": " << check.Error.toStdString();
        EXPECT_EQ(check.OutOfOrder, c.OutOfOrder) << c.Name;
        EXPECT_EQ(check.Duplicates, c.Duplicates) << c.Name;
    }
}

TEST(LanguageFile, TranslatesEveryRegisteredText)
{
    // Every registration runs before the registered texts are read; the floor of more than 100
    // texts stops the check when registration added almost nothing.
    RegisterAllTexts();
    const QStringList registered = TLanguageManager::Instance().RegisteredTexts();
    ASSERT_GT(registered.size(), 100);

    // A separate manager holding only the file's translations, compared with the texts registered
    // in the singleton.
    TLanguageManager file;
    ASSERT_TRUE(file.Load(QStringLiteral(PYRAX_LANGUAGE_FILE))) << PYRAX_LANGUAGE_FILE;

    // The operation names register in their context too; those items count.
    ASSERT_TRUE(TLanguageManager::Instance().Contexts().contains(QString::fromUtf16(kOperationContext)));

    // Missing lists the registered texts the file lacks; Placeholders lists texts whose %s1..%s4
    // differ between German and English, deduplicated before the report.
    testing::TTranslationGaps gaps = testing::FindTranslationGaps(TLanguageManager::Instance(), file);
    const QStringList& missing = gaps.Missing;
    QStringList& placeholders = gaps.Placeholders;
    placeholders.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " registered texts have no English text in "
                                   << PYRAX_LANGUAGE_FILE << "; add:\n"
                                   << missing.join(u'\n').toStdString();
    EXPECT_TRUE(placeholders.isEmpty()) << "placeholders %s1..%s4 differ between German and English:\n"
                                        << placeholders.join(u'\n').toStdString();
}

#endif

} // namespace
} // namespace pyrax
