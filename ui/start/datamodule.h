#pragma once
// The data module: created last, once every window exists, it finishes the
// start-up in this order: the colour styler and its style, the window
// settings (MSG_SETTINGS_LOADED), the options and the language
// (MSG_OPTIONS_APPLIED), and the scheduler's timer, before which no state is
// handed out; then the crash handler's report file, and, when the options
// allow it, the update check 2048 ms later.

#include "runtime/update/updatecheck.h"
#include "ui/shell/styler.h"

#include <QtCore/QObject>

#include <memory>

namespace pyrax {

class TdmData : public QObject {
public:
    // The delay of the update check after the start, in milliseconds.
    static constexpr int kUpdateCheckDelayMs = 2048;

    // Runs the start-up steps above.
    TdmData();
    ~TdmData() override;
    TdmData(const TdmData&) = delete;
    TdmData& operator=(const TdmData&) = delete;

    // The data module of the running program, or null.
    static TdmData* Instance();

    TStyler& Styler() { return *FStyler; }
    THttpFileDownloader& HttpFile() { return *FHttpFile; }
    // Whether the start-up update check was started.
    bool UpdateCheckStarted() const { return FUpdateCheckStarted; }

    // The end of the start-up update check: sends MSG_UPDATE_AVAILABLE when
    // the text names a strictly newer version of the program; nothing else,
    // whatever the text holds.
    void UpdateListDownloaded(const QString& content);

private:
    std::unique_ptr<TStyler> FStyler;
    std::unique_ptr<THttpFileDownloader> FHttpFile;
    bool FUpdateCheckStarted = false;
};

// Whether `content` (the update list) names a strictly newer version than
// `own`.
bool NewerVersionListed(const QString& content, const TVersionInfoRec& own);

} // namespace pyrax
