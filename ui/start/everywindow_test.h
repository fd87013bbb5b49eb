#pragma once
// The running program for the tests that look at every window in turn (the
// dark colour scheme, the screen reader's walk): each dialog opened as the
// program opens it, each settings frame placed as the action editor places
// it.

#include "engine/operations/operationtypes.h"
#include "engine/operations/sertypes.h"
#include "ui/frames/framemanager.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/writingprogram_test.h"
#include "ui/writing/outputconflict.h"
#include "ui/writing/restore.h"
#include "ui/writing/tasks.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace pyrax::testing {

class TEveryWindowProgram : public TWritingProgram {
protected:
    // Opens every dialog as the program opens it (the main window aside)
    // and hands it to `shown` while it shows; each is rejected then.
    void ShowEveryDialog(const std::function<void(QDialog&)>& shown)
    {
        using namespace Qt::StringLiterals;
        Desktop.Ui->OnExec = [&shown](QDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << dialog.objectName().toStdString();
            shown(dialog);
        };
        Desktop.Ui->DialogResult = QDialog::Rejected;
        // The dialogs that need more than ShowModal: what the program hands them.
        const std::map<TFormId, std::function<void()>> openers = {
            { TFormId::fiFileFilter, [] { ShowFileFilter(); } },
            { TFormId::fiRenameAclOrCat, [] { RenameActionList(u"Allgemein"_s, u"Liste"_s); } },
            { TFormId::fiProfileLoad,
              [] {
                  TProfileLoadInfo info;
                  ShowProfileLoadDialog(info);
              } },
            { TFormId::fiProfileSave,
              [] {
                  TProfileLoadInfo info;
                  ShowProfileSaveDialog(u"Allgemein"_s, u"Liste"_s, info);
              } },
            { TFormId::fiProfileAddCategory, [] { AddCategory(); } },
            { TFormId::fiTasks, [] { FormAs<TFormTasks>(TFormId::fiTasks)->ShowTasks(); } },
            { TFormId::fiBatchGenerator, [] { ShowBatchGenerator(); } },
            { TFormId::fiRestore, [] { FormAs<TFormRestore>(TFormId::fiRestore)->ShowRestore(); } },
            { TFormId::fiOptions, [] { ShowOptionsDialog(-1); } },
            { TFormId::fiOutputConflict,
              [] {
                  TConflictQuestions().Ask(*FormAs<TFormOutputConflict>(TFormId::fiOutputConflict), u"/daten/b.txt"_s,
                                           u"Zugriff verweigert"_s);
              } },
            { TFormId::fiAbout, [] { ShowAbout(); } },
            { TFormId::fiFileSearch, [] { ShowFileSearch(false); } },
        };
        for (int i = 0; i < kFormCount; ++i) {
            const auto id = static_cast<TFormId>(i);
            QWidget* form = Form(id);
            if (id == TFormId::fiMain || !form || !form->isWindow() || !qobject_cast<QDialog*>(form))
                continue;
            const auto opener = openers.find(id);
            if (opener != openers.end())
                opener->second();
            else
                ShowModal(id);
            EXPECT_TRUE(Desktop.Ui->ExecutedDialogs.contains(form->objectName())) << FormName(id).toStdString();
        }
        Desktop.Ui->OnExec = nullptr;
    }

    // Places every settings frame, loaded with its part's data as the action
    // editor shows it, in a shown window of its own and hands both to `placed`.
    static void PlaceEveryFrame(const std::function<void(QWidget& host, TSettingsFrame& frame)>& placed)
    {
        using P = TOperationPartType;
        TFrames* frames = TFrames::Instance();
        ASSERT_NE(frames, nullptr);
        QWidget host;
        host.resize(900, 500);
        new QVBoxLayout(&host);
        ASSERT_TRUE(ShowAndWait(&host));
        for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
            TSettingsFrame* frame = frames->Frame(static_cast<P>(ordinal));
            if (!frame)
                continue;
            frames->PlaceFrame(frame, &host);
            if (const std::unique_ptr<TSerData> values = CreateSerData(static_cast<P>(ordinal)))
                frame->Load(*values);
            placed(host, *frame);
            frames->PlaceFrame(frame, nullptr);
        }
    }
};

} // namespace pyrax::testing
