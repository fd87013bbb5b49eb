/*
 * Tests the message-box routing through a fake answerer that records what it was asked and returns
 * preset answers. The fixture installs the fake and clears command-line mode before each test, and
 * removes both afterwards, because answerer and mode are process-wide state that would leak into
 * later tests. The cases cover the caption for each kind, the narrowing of the apply-to-all
 * buttons and the folding of its answers, the silent command-line and no-answerer paths, and
 * caption translation from a loaded language file.
 */
#include "runtime/system/messagedialog.h"

#include "runtime/system/translation.h"

#include "testing/tempdir.h"

#include <gtest/gtest.h>

namespace pyrax {
namespace {

// Answers with fixed buttons and remembers what it was asked.
class FakeAnswerer : public IMessageAnswerer {
public:
    int AskMessageBox(const QString& text, const QString& caption, TMsgDlgType kind, TMsgButtonKind buttons) override
    {
        // FCalls counts both kinds of question, so a test can prove that no box was asked for; the
        // other fields keep only the latest call's arguments.
        ++FCalls;
        FText = text;
        FCaption = caption;
        FKind = kind;
        FButtonKind = buttons;
        return FBoxAnswer;
    }
    TApplyToAllAnswer AskApplyToAll(const QString& text, TMsgDlgButtons buttons, const QString& checkText) override
    {
        ++FCalls;
        FText = text;
        FButtons = buttons;
        FCheckText = checkText;
        return FApplyAnswer;
    }
    int FCalls = 0;
    int FBoxAnswer = kIdOk;
    TApplyToAllAnswer FApplyAnswer;
    QString FText;
    QString FCaption;
    TMsgDlgType FKind = TMsgDlgType::mtCustom;
    TMsgButtonKind FButtonKind = TMsgButtonKind::mbkOk;
    TMsgDlgButtons FButtons;
    QString FCheckText;
};

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageCommandLineMode(false);
        // fake is a member initializer, so it exists when SetUp runs, and each test gets a fresh
        // one.
        SetMessageAnswerer(fake);
    }
    void TearDown() override
    {
        SetMessageAnswerer(nullptr);
        SetMessageCommandLineMode(false);
    }
    std::shared_ptr<FakeAnswerer> fake = std::make_shared<FakeAnswerer>();
};

TEST_F(MessageDialogTest, CaptionFollowsTheKindAndTheAnswerIsThePressedButton)
{
    const struct {
        TMsgDlgType kind;
        const char16_t* caption;
    } cases[] = {
        { TMsgDlgType::mtWarning, u"Warnung" },
        { TMsgDlgType::mtError, u"Fehler" },
        { TMsgDlgType::mtInformation, u"Information" },
        { TMsgDlgType::mtConfirmation, u"Bestätigen" },
        { TMsgDlgType::mtCustom, u"" },
    };
    for (const auto& c : cases) {
        // Set to something other than the fake's default kIdOk, so the check proves the answer
        // passes straight through.
        fake->FBoxAnswer = kIdNo;
        EXPECT_EQ(MessageDlgResult(QStringLiteral("Frage?"), c.kind, TMsgButtonKind::mbkYesNo), kIdNo);
        EXPECT_EQ(fake->FCaption, QString::fromUtf16(c.caption));
        EXPECT_EQ(fake->FKind, c.kind);
        EXPECT_EQ(fake->FButtonKind, TMsgButtonKind::mbkYesNo);
        EXPECT_EQ(fake->FText, QStringLiteral("Frage?"));
    }
    // The first question registered all five texts, including the apply-to-all text that no
    // caption uses.
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QStringLiteral("Auf alle anwenden")));
    EXPECT_TRUE(TLanguageManager::Instance().IsRegistered(QStringLiteral("Bestätigen")));
}

TEST_F(MessageDialogTest, ApplyToAllTurnsYesAndNoIntoTheirToAllAnswers)
{
    const TMsgDlgButtons yesNoAll{ TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbNoToAll, TMsgDlgBtn::mbYesToAll };
    const struct {
        int pressed;
        bool ticked;
        int expected;
    } cases[] = {
        { mrYes, false, mrYes },   { mrNo, false, mrNo },        { mrYes, true, mrYesToAll },
        { mrNo, true, mrNoToAll }, { mrCancel, true, mrCancel }, { mrNone, false, mrNone },
    };
    for (const auto& c : cases) {
        fake->FApplyAnswer = { c.pressed, c.ticked };
        EXPECT_EQ(MessageDlgApplyToAll(QStringLiteral("x"), TMsgDlgType::mtConfirmation, yesNoAll), c.expected);
    }
    // Only the common buttons are offered; Yes/No bring the check box.
    EXPECT_EQ(fake->FButtons, (TMsgDlgButtons{ TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo }));
    EXPECT_EQ(fake->FCheckText, QStringLiteral("Auf alle anwenden"));

    // mbHelp is outside the offered set and is dropped; without Yes or No the check text is empty,
    // so no check box appears.
    MessageDlgApplyToAll(QStringLiteral("x"), TMsgDlgType::mtWarning,
                         { TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbHelp });
    EXPECT_EQ(fake->FButtons, (TMsgDlgButtons{ TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel }));
    EXPECT_TRUE(fake->FCheckText.isEmpty());

    // Abort is not among the offered buttons, which leaves an empty set and falls back to OK
    // alone.
    MessageDlgApplyToAll(QStringLiteral("x"), TMsgDlgType::mtWarning, { TMsgDlgBtn::mbAbort });
    EXPECT_EQ(fake->FButtons, (TMsgDlgButtons{ TMsgDlgBtn::mbOK }));
}

TEST_F(MessageDialogTest, CommandLineRunAndMissingAnswererShowNothingAndAnswerZero)
{
    SetMessageCommandLineMode(true);
    EXPECT_EQ(MessageDlgResult(QStringLiteral("x"), TMsgDlgType::mtError, TMsgButtonKind::mbkOk), kIdNone);
    EXPECT_EQ(
        MessageDlgApplyToAll(QStringLiteral("x"), TMsgDlgType::mtConfirmation, { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo }),
        mrNone);
    // Zero calls shows that command-line mode answers before the answerer is even looked up.
    EXPECT_EQ(fake->FCalls, 0);

    SetMessageCommandLineMode(false);
    // With the mode off but no answerer installed, the question still answers kIdNone without a
    // call.
    SetMessageAnswerer(nullptr);
    EXPECT_EQ(MessageDlgResult(QStringLiteral("x"), TMsgDlgType::mtError, TMsgButtonKind::mbkOk), kIdNone);
    EXPECT_EQ(fake->FCalls, 0);
}

TEST_F(MessageDialogTest, CaptionsAreTranslated)
{
    TLanguageManager& manager = TLanguageManager::Instance();
    RegisterMessageDialogTexts();
    // An English translation file with one item.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Languages><Item>"
                           "<lngDe>Warnung</lngDe><lngEn>Warning</lngEn></Item></Languages>";
    testing::TTempDir dir;
    const QString file = dir.writeFile(QStringLiteral("languages.xml"), xml);
    // The earlier language is kept and restored, so later tests still see the German captions.
    const TLanguageType before = manager.Language();
    ASSERT_TRUE(manager.Load(file));
    manager.SetLanguage(TLanguageType::lngEn);
    // The caption follows the current language without registering again, because
    // GetMessageCaption translates on every call.
    EXPECT_EQ(GetMessageCaption(TMsgDlgType::mtWarning), QStringLiteral("Warning"));
    manager.SetLanguage(before);
    EXPECT_EQ(GetMessageCaption(TMsgDlgType::mtWarning), QStringLiteral("Warnung"));
}

} // namespace
} // namespace pyrax
