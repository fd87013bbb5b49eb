/*
 * Pure functions that turn the tasks window's output options into what the output manager gets,
 * and that sum up a finished run. MapOutputOptions picks the output type and backup type and says
 * which check box applies. CountOutputs sorts every item of a TOutputInfoList by its file status.
 * OutputStatusText and IsCleanSuccess use those counts to choose between the short success line
 * and the line with the counts. The texts are registered once and translated at each call.
 */
#include "ui/writing/outputoptions.h"

#include "runtime/system/translation.h"

namespace pyrax {
namespace {

constexpr const char16_t* kWritten = u"Status: Dateien wurden geschrieben";
// %s1 to %s4 take the written, unchanged, skipped and failed counts, in that order.
constexpr const char16_t* kCounts = u"Status: %s1 geschrieben, %s2 unverändert, %s3 übersprungen, %s4 fehlgeschlagen";
constexpr const char16_t* kNotWritten = u"%s1 nicht geschrieben";

} // namespace

void RegisterOutputOptionTexts()
{
    static const bool done = [] {
        RegisterTexts({ kWritten, kCounts, kNotWritten });
        return true;
    }();
    (void)done;
}

TOutputOptions MapOutputOptions(const TOutputOptionChoice& choice)
{
    TOutputOptions options;
    if (choice.OverwriteSources) {
        options.OutputType = TOutputType::outOverwrite;
        options.BackupType = choice.BackupToZip ? TBackupType::bakBackupToZip : TBackupType::bakNoBackup;
        // The backup box is enabled even when BackupToZip is off, so a backup can still be
        // switched on.
        options.BackupEnabled = true;
        // In this branch OverwriteExisting is not read at all.
        options.OverwriteExistingEnabled = false;
    } else {
        options.OutputType = choice.OverwriteExisting ? TOutputType::outNewOverwrite : TOutputType::outNew;
        // The originals stay as they are: there is nothing to back up.
        options.BackupType = TBackupType::bakNoBackup;
        options.BackupEnabled = false;
        options.OverwriteExistingEnabled = true;
    }
    return options;
}

TOutputCounts CountOutputs(const TOutputInfoList& list)
{
    TOutputCounts counts;
    for (int i = 0; i < list.Count(); ++i) {
        const TOutputInfo& item = list.Item(i);
        // Each item adds to exactly one count. A failed write and a failed backup both go to
        // Skipped or Failed, depending on the item's Skipped flag.
        switch (item.FileOutputStatus()) {
        case TFileOutputStatus::fosSuccess:
            ++counts.Written;
            break;
        case TFileOutputStatus::fosUnchanged:
            ++counts.Unchanged;
            break;
        case TFileOutputStatus::fosFailed:
        case TFileOutputStatus::fosBackupFailed:
            // The conditional yields a reference to the count to be incremented.
            ++(item.Skipped() ? counts.Skipped : counts.Failed);
            break;
        case TFileOutputStatus::fosNotYetWritten:
            ++counts.NotWritten;
            break;
        }
    }
    return counts;
}

bool IsCleanSuccess(TOutputResult result, const TOutputCounts& counts)
{
    // Unchanged files do not spoil a clean success; skipped, failed or unreached files always do.
    return result == TOutputResult::oprSuccess && counts.Skipped == 0 && counts.Failed == 0 && counts.NotWritten == 0;
}

QString OutputStatusText(TOutputResult result, const TOutputCounts& counts)
{
    // Registered here because these functions are also used without any window having registered
    // the texts.
    RegisterOutputOptionTexts();
    const TLanguageManager& texts = TLanguageManager::Instance();
    // For example, oprSuccess with 3 written and 1 unchanged, and no other counts, gives only the
    // short success line.
    if (IsCleanSuccess(result, counts))
        return texts.Get(QString::fromUtf16(kWritten));
    // A run that did not succeed gives the counts line even when every count is zero: "Status: 0
    // geschrieben, 0 unverändert, 0 übersprungen, 0 fehlgeschlagen".
    QString text = texts.GetWithParam(QString::fromUtf16(kCounts),
                                      { QString::number(counts.Written), QString::number(counts.Unchanged),
                                        QString::number(counts.Skipped), QString::number(counts.Failed) });
    if (counts.NotWritten > 0)
        text += QStringLiteral(", ")
                + texts.GetWithParam(QString::fromUtf16(kNotWritten), QString::number(counts.NotWritten));
    return text;
}

} // namespace pyrax
