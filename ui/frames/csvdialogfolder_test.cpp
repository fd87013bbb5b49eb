// Where the CSV frame's file dialog starts: never in the program's working
// folder, but in the folder last used for a CSV file, else in the folder of
// the file list's first file.

#include "engine/config/settings.h"
#include "ui/frames/csvframe.h"
#include "ui/shell/writingprogram_test.h"

#include "kit/edits/edit.h"

#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(CsvDialogStartPath, TakesTheFirstPlaceThatExists)
{
    testing::TTempDir dir;
    const QString chosen = dir.writeFile(u"chosen/terms.csv"_s, "a;b\r\n");
    const QString last = QFileInfo(dir.writeFile(u"last/x.txt"_s, "")).absolutePath();
    const QString listed = dir.writeFile(u"listed/a.txt"_s, "");
    const QString gone = dir.filePath(u"gone"_s);
    const struct {
        QString Chosen, Last, Listed, Expected;
    } cases[] = {
        { chosen, last, listed, chosen },
        { QString(), last, listed, last },
        { QString(), QString(), listed, QFileInfo(listed).absolutePath() },
        { QString(), QString(), QString(), QString() },
        // A name without a folder would start in the working folder.
        { u"terms.csv"_s, last, listed, last },
        { gone + u"/terms.csv"_s, gone, listed, QFileInfo(listed).absolutePath() },
        { QString(), gone, gone + u"/a.txt"_s, QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvDialogStartPath(c.Chosen, c.Last, c.Listed), c.Expected)
            << c.Chosen.toStdString() << " | " << c.Last.toStdString() << " | " << c.Listed.toStdString();
}

class CsvDialogFolder : public testing::TWritingProgram {
protected:
    TFrameCsv* CsvFrame()
    {
        TOpActionList* list = TOpActionList::Instance();
        list->InsertNewAction(TOperationType::otTextCsvReplace);
        for (IAmOpFrame* frame : { list->OpFrameLeft(), list->OpFrameRight() })
            if (auto* csv = dynamic_cast<TFrameCsv*>(frame))
                return csv;
        return nullptr;
    }
    // The folder or file the dialog was asked to start with.
    QString Started() const
    {
        const QString asked = Desktop.Ui->Asked.value(Desktop.Ui->Asked.size() - 1);
        const qsizetype in = asked.indexOf(u" in "_s);
        const qsizetype filter = asked.lastIndexOf(u" CSV"_s);
        return in < 0 || filter < in ? asked : asked.mid(in + 4, filter - in - 4);
    }
};

TEST_F(CsvDialogFolder, StartsInTheFirstListedFilesFolderThenInTheOneLastUsed)
{
    AddFiles({ Dir.writeFile(u"texts/a.txt"_s, "a\r\n") });
    TFrameCsv* frame = CsvFrame();
    ASSERT_NE(frame, nullptr);
    TSettings* settings = TSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->FLastCsvPath.clear();

    // Nothing chosen yet: the folder of the first listed file.
    frame->OpenFileButton()->click();
    ASSERT_EQ(Desktop.Ui->Asked.size(), 1);
    EXPECT_EQ(Started(), Dir.filePath(u"texts"_s));

    // A file chosen elsewhere: its folder is the one last used.
    const QString csv = Dir.writeFile(u"tables/terms.csv"_s, "alt;neu\r\n");
    Desktop.Ui->OpenFiles = { csv };
    frame->OpenFileButton()->click();
    EXPECT_EQ(frame->FileNameEdit()->Text(), csv);
    EXPECT_EQ(settings->FLastCsvPath, Dir.filePath(u"tables"_s));

    // A new CSV action starts there, not at the listed file.
    Desktop.Ui->OpenFiles.clear();
    frame->FileNameEdit()->SetText(QString());
    frame->OpenFileButton()->click();
    EXPECT_EQ(Started(), Dir.filePath(u"tables"_s));
}

} // namespace
} // namespace pyrax
