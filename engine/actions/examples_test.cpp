// The example profiles that ship beside the program. They are written by this
// test when PYRAX_WRITE_EXAMPLES names the "Languages" folder to write into
// (the sources are examples/Languages); every run checks the committed ones.

#include "engine/actions/actionlist.h"

#include "engine/actions/profilehistory.h"
#include "engine/config/options.h"
#include "engine/operations/sertypes.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <functional>
#include <set>
#include <stdexcept>

namespace pyrax {
namespace {

using OT = TOperationType;
using PT = TOperationPartType;

// The operation families every language's examples cover.
enum class TFamily { Replace, Insert, Lines, Variables, Encoding };

// Classifies an operation by the text of its enumerator name, so one operation can fall into
// several families or into none; e.g. a name that starts with otLines and also holds Insert counts
// as both Lines and Insert. Encoding is the one family matched by value instead of by name.
std::set<TFamily> FamiliesOf(OT op)
{
    std::set<TFamily> result;
    const QString name = EnumToName(op);
    if (name.contains(QLatin1String("Replace")))
        result.insert(TFamily::Replace);
    if (name.contains(QLatin1String("Insert")))
        result.insert(TFamily::Insert);
    if (name.startsWith(QLatin1String("otLines")))
        result.insert(TFamily::Lines);
    if (name.startsWith(QLatin1String("otSaveToVariable")))
        result.insert(TFamily::Variables);
    if (op == OT::otChangeEncoding)
        result.insert(TFamily::Encoding);
    return result;
}

// Casts one side's settings object to the class the caller expects; a missing or different object
// throws std::logic_error, which fails the test instead of writing through the pointer.
template <class T>
T& PartData(TSerInfo* action, TFrameType side)
{
    T* data = dynamic_cast<T*>(action->GetFrameData(side));
    if (!data)
        throw std::logic_error("unexpected settings class");
    return *data;
}

// One action of an example profile: its operation, a caption for each language, optional part
// types to switch to before filling, and a callback that sets the part settings.
struct TExampleAction {
    OT Op;
    QString CaptionDe;
    QString CaptionEn;
    PT Left = PT::optUnKnown;  // optUnKnown: the operation's default
    PT Right = PT::optUnKnown; // optUnKnown: the operation's default
    // Called after any part switch, so it sees the settings classes of the chosen parts; the flag
    // picks the language of the names it writes.
    std::function<void(TSerInfo*, bool german)> Fill;
};

struct TExample {
    QString NameDe;
    QString NameEn;
    std::vector<TExampleAction> Actions;
};

// Builds the list fresh on each call. Write and AreWhatTheBuilderMakes both use it, so the
// committed files and the comparison come from the same data, and each entry pairs the German and
// English names of one example.
std::vector<TExample> Examples()
{
    return {
        { QStringLiteral("Tabulatoren ersetzen"),
          QStringLiteral("Replace tabs"),
          { { OT::otTextReplace, QStringLiteral("Tabulatoren durch vier Leerzeichen ersetzen"),
              QStringLiteral("Replace tabs with four spaces"), PT::optUnKnown, PT::optUnKnown,
              [](TSerInfo* a, bool) {
                  // The left part holds the text to find and the right part holds the text put in
                  // its place: every occurrence, case-sensitive.
                  auto& search = PartData<TTextOcsData>(a, TFrameType::tftLeft);
                  search.FText = QStringLiteral("\t");
                  search.FIgnoreCase = false;
                  search.FOcrType = TOccurrenceType::octAll;
                  PartData<TTextOcsData>(a, TFrameType::tftRight).FText = QStringLiteral("    ");
              } } } },
        { QStringLiteral("Zeilen auskommentieren"),
          QStringLiteral("Comment out lines"),
          { { OT::otLineTextInsert, QStringLiteral("\"// \" an den Zeilenanfang einfügen"),
              QStringLiteral("Insert \"// \" at the start of each line"), PT::optUnKnown, PT::optUnKnown,
              [](TSerInfo* a, bool) {
                  PartData<TSimplePosData>(a, TFrameType::tftLeft).FPos = 1;
                  PartData<TTextOcsData>(a, TFrameType::tftRight).FText = QStringLiteral("// ");
              } } } },
        { QStringLiteral("Leerzeilen entfernen"),
          QStringLiteral("Remove blank lines"),
          { { OT::otLinesRemove, QStringLiteral("Alle Leerzeilen entfernen"), QStringLiteral("Remove all blank lines"),
              PT::optRemoveLinesBlanks, PT::optUnKnown,
              [](TSerInfo* a, bool) {
                  // Depends on the optRemoveLinesBlanks left part chosen in this entry, because
                  // PartData throws unless the left settings are TBlankLineData.
                  PartData<TBlankLineData>(a, TFrameType::tftLeft).FOperation =
                      TLineDeleteOperation::ldoDeleteBlanksAllLines;
              } } } },
        { QStringLiteral("Dateiname als erste Zeile"),
          QStringLiteral("File name as first line"),
          { { OT::otSaveToVariableFileInfo, QStringLiteral("Dateinamen in Variable 1 speichern"),
              QStringLiteral("Save the file name in variable 1"), PT::optUnKnown, PT::optUnKnown,
              [](TSerInfo* a, bool german) {
                  PartData<TFileInfoData>(a, TFrameType::tftLeft).FFileProperty = TFileProperty::sokName;
                  auto& variable = PartData<TVariableData>(a, TFrameType::tftRight);
                  // Both actions of this example write FValue 0 under the same name, which ties
                  // the stored file name to the inserted line; the captions call this variable 1.
                  variable.FValue = 0;
                  variable.FName = german ? QStringLiteral("Dateiname") : QStringLiteral("File name");
              } },
            { OT::otLinesInsert, QStringLiteral("Variable 1 als erste Zeile einfügen"),
              QStringLiteral("Insert variable 1 as the first line"), PT::optUnKnown, PT::optInsertLinesFromVariable,
              [](TSerInfo* a, bool german) {
                  // Depends on the optInsertLinesFromVariable right part chosen in this entry,
                  // which makes the right settings TVariableData.
                  PartData<TSimplePosData>(a, TFrameType::tftLeft).FPos = 1;
                  auto& variable = PartData<TVariableData>(a, TFrameType::tftRight);
                  variable.FValue = 0;
                  variable.FName = german ? QStringLiteral("Dateiname") : QStringLiteral("File name");
              } } } },
        { QStringLiteral("In UTF-8 umwandeln"),
          QStringLiteral("Convert to UTF-8"),
          { { OT::otChangeEncoding, QStringLiteral("Kodierung in UTF-8 ohne BOM ändern"),
              QStringLiteral("Change the encoding to UTF-8 without BOM"), PT::optUnKnown, PT::optUnKnown,
              [](TSerInfo* a, bool) {
                  auto& encoding = PartData<TEncodingData>(a, TFrameType::tftLeft);
                  encoding.FCodePage = 65001;
                  // No byte order mark is written, as the caption says.
                  encoding.FWriteBOM = false;
              } } } },
    };
}

// Flattens the tree breadth-first: top-level actions come first and children are appended behind
// while the index advances, so grandchildren are reached as well. The index is used rather than
// iterators because push_back inside the loop can invalidate them.
std::vector<const TSerInfo*> AllActions(const TOpActionList& list)
{
    std::vector<const TSerInfo*> result(list.Actions().begin(), list.Actions().end());
    for (size_t i = 0; i < result.size(); ++i)
        for (const TTextAction* child : result[i]->Children())
            result.push_back(static_cast<const TSerInfo*>(child));
    return result;
}

// Fills `list` with the actions of `example` in the given language.
void BuildExample(TOpActionList& list, const TExample& example, bool german)
{
    for (const TExampleAction& item : example.Actions) {
        // AddAction only creates the action. The raw pointer a is kept because action is moved
        // into InsertAction, and ASSERT_TRUE returns from this void function if the insert fails.
        std::unique_ptr<TSerInfo> action = list.AddAction(item.Op);
        TSerInfo* a = action.get();
        ASSERT_TRUE(list.InsertAction(std::move(action), nullptr, -1));
        // Parts are changed before Fill runs, so Fill casts the settings of the chosen part types
        // rather than the defaults.
        if (item.Left != PT::optUnKnown)
            list.ChangeLeftAction(item.Left, a);
        if (item.Right != PT::optUnKnown)
            list.ChangeRightAction(item.Right, a);
        a->SetCaption(german ? item.CaptionDe : item.CaptionEn);
        item.Fill(a, german);
    }
}

class ExampleProfiles : public ::testing::Test {
protected:
    // Each test runs with its own profile instance, created before the test and freed after it.
    void SetUp() override { TProfile::CreateInstance(); }
    void TearDown() override { TProfile::FreeInstance(); }
};

TEST_F(ExampleProfiles, Write)
{
    const QString target = qEnvironmentVariable("PYRAX_WRITE_EXAMPLES");
    // Without the variable the test is skipped, so ordinary runs only check the committed files.
    if (target.isEmpty())
        GTEST_SKIP() << "set PYRAX_WRITE_EXAMPLES to the Languages folder to write the examples";
    TOptions& options = TOptions::CreateInstance();
    for (const bool german : { true, false }) {
        // SaveList with proSecondary writes into this path, so it is set for each language before
        // that language's batch; mkpath creates any missing folders under target.
        options.FSecondaryProfilePath =
            target + (german ? QStringLiteral("/lngDe/Profiles") : QStringLiteral("/lngEn/Profiles"));
        QDir().mkpath(options.FSecondaryProfilePath);
        for (const TExample& example : Examples()) {
            TOpActionList list;
            BuildExample(list, example, german);
            TProfileLoadInfo info;
            info.ProfileType = TProfileType::proSecondary;
            info.Name = german ? example.NameDe : example.NameEn;
            ASSERT_TRUE(list.SaveList(info));
        }
    }
    TOptions::FreeInstance();
}

#ifdef PYRAX_EXAMPLES_DIR
// Checks every profile found in both language folders, not only the generated ones: each must
// load, be non-empty, keep its name, give each action a caption and a left part its operation
// allows, and together they must reach all families.
TEST_F(ExampleProfiles, LoadWithoutErrorAndCoverEveryFamily)
{
    for (const char* language : { "lngDe", "lngEn" }) {
        const QString folder = QStringLiteral(PYRAX_EXAMPLES_DIR "/%1/Profiles").arg(QLatin1String(language));
        const QStringList names = GetProfileNames(folder);
        EXPECT_GE(names.size(), 5) << language;
        std::set<TFamily> families;
        for (const QString& name : names) {
            TOpActionList list;
            TProfileLoadInfo info;
            info.ProfileType = TProfileType::proParam;
            info.ParamFilename = folder + QLatin1Char('/') + name + ProfileExtension();
            info.Name = name;
            EXPECT_EQ(list.LoadList(info), TSerInfoList::TLoadResult::ldrOk) << name.toStdString();
            EXPECT_FALSE(list.IsEmpty()) << name.toStdString();
            EXPECT_EQ(list.ListName(), name);
            for (const TSerInfo* action : AllActions(list)) {
                EXPECT_FALSE(action->Caption().isEmpty());
                const TSerData* left = action->GetFrameData(TFrameType::tftLeft);
                ASSERT_TRUE(left) << name.toStdString();
                EXPECT_TRUE(IsPartTypeOf(action->OpType(), TPartSide::Left, left->FOpPartType));
                const TSerData* right = action->GetFrameData(TFrameType::tftRight);
                // A right part must exist exactly when the operation has one.
                EXPECT_EQ(right != nullptr, HasRightPart(action->OpType())) << name.toStdString();
                const std::set<TFamily> of = FamiliesOf(action->OpType());
                families.insert(of.begin(), of.end());
            }
        }
        // families is a set, so a size of 5 means every TFamily value appeared at least once in
        // that language.
        EXPECT_EQ(families.size(), 5u) << language;
    }
}

// Rebuilds each example and compares it with the loaded file action by action, in the same
// breadth-first order; an empty StoredPropertyDifferences means every stored property matches.
TEST_F(ExampleProfiles, AreWhatTheBuilderMakes)
{
    // The committed files hold what the examples above make (regenerate them
    // with PYRAX_WRITE_EXAMPLES after a change).
    for (const bool german : { true, false }) {
        const QString folder = QStringLiteral(PYRAX_EXAMPLES_DIR)
                               + (german ? QStringLiteral("/lngDe/Profiles/") : QStringLiteral("/lngEn/Profiles/"));
        for (const TExample& example : Examples()) {
            const QString name = german ? example.NameDe : example.NameEn;
            TOpActionList expected;
            BuildExample(expected, example, german);
            TOpActionList loaded;
            TProfileLoadInfo info;
            info.ProfileType = TProfileType::proParam;
            info.ParamFilename = folder + name + ProfileExtension();
            ASSERT_EQ(loaded.LoadList(info), TSerInfoList::TLoadResult::ldrOk) << name.toStdString();
            const auto want = AllActions(expected);
            const auto got = AllActions(loaded);
            // Sizes are asserted first so the index loop never reads past the end of either list.
            ASSERT_EQ(got.size(), want.size()) << name.toStdString();
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i]->OpType(), want[i]->OpType());
                EXPECT_EQ(got[i]->Caption(), want[i]->Caption());
                for (const TFrameType side : { TFrameType::tftLeft, TFrameType::tftRight }) {
                    const TSerData* a = got[i]->GetFrameData(side);
                    const TSerData* b = want[i]->GetFrameData(side);
                    // A side present in only one of the two stops the test before the comparison
                    // dereferences it.
                    ASSERT_EQ(a != nullptr, b != nullptr);
                    if (a) {
                        EXPECT_TRUE(StoredPropertyDifferences(*a, *b).isEmpty()) << name.toStdString();
                    }
                }
            }
        }
    }
}
#endif

} // namespace
} // namespace pyrax
