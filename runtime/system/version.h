#pragma once
// Which Windows version runs. The program runs on Linux, where none does: the
// reader answers wvUnknown, and IsOlderThanVista() is false so that every
// caller takes the path meant for current systems.

namespace pyrax {

class TWinVersionReader {
public:
    enum class TWindowsVersion {
        wvUnknown, wvWin31, wvWin95, wvWin95OSR2, wvWin98, wvWin98SE, wvWinME, wvWin9x,
        wvWinNT3, wvWinNT4, wvWin2000, wvWinXP, wvWinNT, wvWinServer2003, wvWinVista,
        wvWinServer2008, wvWinServer2008OrVistaSP1, wvWin7, wvWinServer2008R2,
        wvWin7OrServer2008R2
    };

    // The running Windows version: always wvUnknown on this platform.
    static TWindowsVersion GetVersion();
    // True only on Windows versions before Vista: always false here.
    static bool IsOlderThanVista();
};

} // namespace pyrax
