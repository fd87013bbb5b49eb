// The window run's backup limiter: when the tasks or the options window
// closes (MSG_LIMIT_BACKUPS), it deletes the oldest backups beyond the
// options' limit, with the options of that moment. It lives as long as the
// windows do.

#include "engine/config/options.h"
#include "engine/config/pathes.h"
#include "engine/output/backup.h"
#include "ui/shell/formaccess.h"

namespace pyrax {
namespace {

TBackupSettings CurrentBackupSettings()
{
    TBackupSettings settings;
    settings.BackupFolder = GetPathes().OfFolder.Backups;
    if (const TOptions* options = TOptions::Instance()) {
        settings.LimitBackups = options->FLimitBackups;
        settings.MaxBackups = options->FMaxBackups;
        settings.ConfirmBackupDeletion = options->FConfirmBackupDeletion;
    }
    return settings;
}

class TBackupLimiting : public TProgramPart {
public:
    TBackupLimiting() : FLimiter(CurrentBackupSettings) {}

private:
    TBackupLimiter FLimiter;
};

const TProgramPartRegistration kPart(NewProgramPart<TBackupLimiting>);

} // namespace
} // namespace pyrax
