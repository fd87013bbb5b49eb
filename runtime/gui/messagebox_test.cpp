/*
 * Tests for the widget answerer, driven through MessageDlgResult and MessageDlgApplyToAll. Each
 * test first arms WhenBoxShows with an action that inspects the box and presses a button. It then
 * makes the blocking call, and the modal box's event loop is what fires the timer. The fixture
 * gives every test command-line mode off and a fresh widget answerer, and clears the answerer
 * afterwards so later tests see none.
 */
#include "runtime/gui/messagebox.h"

#include "runtime/system/translation.h"

#include <gtest/gtest.h>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <thread>

namespace pyrax {
namespace {

// Waits for the next message box to appear, hands it to `act`, which must close it.
void WhenBoxShows(std::function<void(QMessageBox&)> act)
{
    // The timer lives on the heap and deletes itself through deleteLater once it finds a box. It
    // polls every 10 ms because the box appears only after WhenBoxShows has returned and the modal
    // call has started.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                timer->stop();
                timer->deleteLater();
                // The timer is stopped before `act` runs, so the action fires once even though the
                // click closes the box and the loop keeps turning.
                act(*box);
                return;
            }
        }
    });
    timer->start(10);
}

// Gives null when no button carries that text. The callers click the result directly, so a wrong
// label ends the test run.
QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* b : box.buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList ButtonTexts(QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.buttons())
        texts << b->text();
    // Sorted so that the comparisons do not depend on the order in which the box lays out its
    // buttons.
    texts.sort();
    return texts;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageCommandLineMode(false);
        InstallWidgetMessageAnswerer();
    }
    void TearDown() override { SetMessageAnswerer(nullptr); }
};

TEST_F(MessageBoxTest, ConfirmationShowsCaptionIconAndGermanButtonsAndAnswersThePressedOne)
{
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    WhenBoxShows([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        texts = ButtonTexts(box);
        // Pressing "Nein" closes the box and ends the modal call, which must then report kIdNo.
        ButtonWithText(box, QStringLiteral("Nein"))->click();
    });
    EXPECT_EQ(MessageDlgResult(QStringLiteral("Weiter?"), TMsgDlgType::mtConfirmation, TMsgButtonKind::mbkYesNo),
              kIdNo);
    EXPECT_EQ(title, QStringLiteral("Bestätigen"));
    // Confirmation uses the information icon, as MessageBoxIcon maps it.
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(texts, (QStringList{ QStringLiteral("Ja"), QStringLiteral("Nein") }));

    WhenBoxShows([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        ButtonWithText(box, QStringLiteral("Weiter"))->click();
    });
    EXPECT_EQ(MessageDlgResult(QStringLiteral("x"), TMsgDlgType::mtCustom, TMsgButtonKind::mbkCancelTryContinue),
              kIdContinue);
    // A custom box gets neither a caption nor an icon.
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(MessageBoxTest, ApplyToAllWithTheBoxTickedAnswersYesToAll)
{
    QString checkText;
    WhenBoxShows([&](QMessageBox& box) {
        ASSERT_NE(box.checkBox(), nullptr);
        // The apply-to-all question carries a check box. Ticking it and pressing "Ja" must turn
        // the answer into mrYesToAll rather than mrYes.
        checkText = box.checkBox()->text();
        box.checkBox()->setChecked(true);
        ButtonWithText(box, QStringLiteral("Ja"))->click();
    });
    EXPECT_EQ(
        MessageDlgApplyToAll(QStringLiteral("Überschreiben?"), TMsgDlgType::mtConfirmation,
                             { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbNoToAll }),
        mrYesToAll);
    EXPECT_EQ(checkText, QStringLiteral("Auf alle anwenden"));
}

#ifdef PYRAX_LANGUAGE_FILE
// The conflict question's "Wiederholen" is the button "Retry", whatever the
// operation of that name reads.
TEST_F(MessageBoxTest, EnglishRetryButtonOfTheConflictQuestion)
{
    // Loads the language file named at build time and switches to English. German is set back
    // right after the call, before the expectations are checked.
    auto& manager = TLanguageManager::Instance();
    ASSERT_TRUE(manager.Load(QStringLiteral(PYRAX_LANGUAGE_FILE)));
    manager.SetLanguage(TLanguageType::lngEn);
    QStringList texts;
    WhenBoxShows([&](QMessageBox& box) {
        texts = ButtonTexts(box);
        ButtonWithText(box, QStringLiteral("Retry"))->click();
    });
    const int answer = MessageDlgApplyToAll(QStringLiteral("Konflikt"), TMsgDlgType::mtWarning,
                                            { TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbCancel });
    manager.SetLanguage(TLanguageType::lngDe);
    EXPECT_EQ(texts, (QStringList{ QStringLiteral("Cancel"), QStringLiteral("Retry") }));
    EXPECT_EQ(answer, mrRetry);
}
#endif

TEST_F(MessageBoxTest, AQuestionFromAWorkerThreadIsShownOnTheMainThread)
{
    // The box must come up on the main thread, where the timer runs. The worker stays blocked in
    // MessageDlgResult until the click answers it.
    WhenBoxShows([](QMessageBox& box) { ButtonWithText(box, QStringLiteral("OK"))->click(); });
    int answer = -1;
    bool done = false;
    std::thread worker([&] {
        answer = MessageDlgResult(QStringLiteral("x"), TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
        // The flag is set through a call queued to the main thread, so it is only written on the
        // thread that reads it in the loop below.
        QMetaObject::invokeMethod(qApp, [&] { done = true; });
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    worker.join();
    EXPECT_EQ(answer, kIdOk);
}

} // namespace
} // namespace pyrax
