#pragma once
// The bench of the profile window tests: the program started with the fake
// desktop, an empty profile folder, profiles written on demand, and the
// name dialogs answered as a user would answer them.

#include "engine/actions/profileio.h"
#include "engine/config/options.h"
#include "kit/buttons/button.h"
#include "kit/edits/edit.h"
#include "testing/tempdir.h"
#include "testing/widgets.h"
#include "ui/shell/fakeservices_test.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/programrun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace pyrax::testing {

class ProfileWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(GetProfilesFolder()).removeRecursively();
        Program.Start();
        SetSharedFolder(QString());
    }
    void TearDown() override
    {
        SetSharedFolder(QString());
        QDir(GetProfilesFolder()).removeRecursively();
    }

    static void SetSharedFolder(const QString& folder)
    {
        if (TOptions* options = TOptions::Instance())
            options->FSecondaryProfilePath = folder;
    }

    // Writes a profile file of the category (made when missing).
    static QString WriteProfile(const QString& category, const QString& name)
    {
        return WriteFile(GetProfileFileName(category, name));
    }
    static QString WriteFile(const QString& path)
    {
        EXPECT_FALSE(path.isEmpty());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Profile><Info><Version>3</Version></Info></Profile>");
        return path;
    }
    static bool Exists(const QString& path) { return QFileInfo::exists(path); }

    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // The next name dialog shows, takes `typed` in its name edit and is
    // confirmed with its button (Enter with `byEnter`).
    void AnswerNameDialog(const QString& typed, bool byEnter = false)
    {
        Desktop.Ui->OnExec = [typed, byEnter, this](QDialog& dialog) {
            ASSERT_TRUE(ShowAndWait(&dialog));
            auto* edit = FindChildByName<TVYXEdit>(&dialog, QStringLiteral("edtNewName"));
            edit->SetText(typed);
            QWidget* button = dialog.findChild<TVYXButton*>(QStringLiteral("btnRename"));
            if (!button)
                button = FindChildByName<TVYXButton>(&dialog, QStringLiteral("btnOK"));
            ButtonEnabled = button->isEnabled();
            if (byEnter)
                QTest::keyClick(edit->Edit(), Qt::Key_Return);
            else
                Click(button);
            Closed = !dialog.isVisible();
            // A dialog that stayed open is closed as its close box would.
            Desktop.Ui->DialogResult = Closed ? QDialog::Accepted : QDialog::Rejected;
        };
    }

    TFakeDesktop Desktop;
    TPinnedDpi Dpi{ 96 };
    TTempDir Dir;
    TProgramRun Program{ {} };
    bool ButtonEnabled = false;
    bool Closed = false;
};

} // namespace pyrax::testing
