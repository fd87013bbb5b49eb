#pragma once
// The user's and the system's standard folders. Each path ends with "/"; a
// folder the platform does not have (send-to, cookies, the Windows folder and
// the like) is empty.

#include <QtCore/QString>

namespace pyrax {

struct TSystemPaths {
    QString Desktop;
    QString StartMenu;
    QString Programs;
    QString Startup;
    QString Personal;
    QString AppData;
    QString Fonts;
    QString SendTo;
    QString Recent;
    QString Favorites;
    QString Cookies;
    QString History;
    QString NetHood;
    QString PrintHood;
    QString Templates;
    QString LocalAppData;
    QString WindowsDirectory;
    QString SystemDirectory;
    QString TempPath;
};

// Fills `paths` from the standard locations of the current user.
void GetSystemPaths(TSystemPaths& paths);

} // namespace pyrax
