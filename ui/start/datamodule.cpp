/*
 * Builds the data module, which finishes the program's start-up and may start a delayed download
 * of the update list. When that download ends, NewerVersionListed parses the text as CSV, and
 * MSG_UPDATE_AVAILABLE is sent only when the parsed state says available and the listed version
 * number is higher.
 */
#include "ui/start/datamodule.h"

#include "engine/config/options.h"
#include "engine/config/parammanager.h"
#include "engine/events/messages.h"
#include "ui/shell/crashhandler.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/webaddresses.h"

namespace pyrax {
namespace {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance; Instance() returns it as it stands.
TdmData* gDataModule = nullptr;

} // namespace

bool NewerVersionListed(const QString& content, const TVersionInfoRec& own)
{
    // An empty text is never parsed and counts as no update.
    if (content.isEmpty())
        return false;
    TUpdateInfo info;
    info.LoadFromCSVString(content, UpdateApplicationName);
    // Both checks must hold: an "available" state whose version number is equal or lower gives
    // false.
    return info.GetUpdateState(own) == TUpdateState::updAvailable
           && VersionToNumber(own) < VersionToNumber(info.VersionInfo());
}

TdmData::TdmData()
{
    // Set before the other steps, so code they reach can already find the module through
    // Instance().
    gDataModule = this;
    RegisterCrashTexts();
    FStyler = std::make_unique<TStyler>();
    ApplyStoredColorStyle();
    LoadSettingsAndAnnounce();
    ApplyOptions();
    // The report file's name follows the language just chosen.
    InstallCrashWindow();
    FHttpFile = std::make_unique<THttpFileDownloader>();
    const TOptions* options = TOptions::Instance();
    // Skipped without options, with the check switched off, or in CmdMode.
    if (options && options->FCheckForUpdates && !TParamManager::Instance().CmdMode()) {
        FUpdateCheckStarted = true;
        FHttpFile->DownloadFile(UpdateListAddress(), kUpdateCheckDelayMs, this,
                                [this](const QString& content) { UpdateListDownloaded(content); });
    }
}

TdmData::~TdmData()
{
    // Released in the reverse order of their creation.
    FHttpFile.reset();
    FStyler.reset();
    if (gDataModule == this)
        gDataModule = nullptr;
}

TdmData* TdmData::Instance()
{
    return gDataModule;
}

void TdmData::UpdateListDownloaded(const QString& content)
{
    // The start-up check never reports anything and never disturbs the program.
    try {
        // Any exception from parsing or converting versions is swallowed, so a bad list changes
        // nothing.
        if (NewerVersionListed(content, StrToVersion(GetAppVersionStr())))
            TMessenger::Instance().InformReceivers(MSG_UPDATE_AVAILABLE);
    } catch (...) {
    }
}

} // namespace pyrax
