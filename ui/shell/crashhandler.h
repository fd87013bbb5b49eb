#pragma once
// The window part of the crash handler (engine/app/crashhandler.h): the crash
// window that a window run shows for an error that reached the event loop.

#include "engine/app/crashhandler.h"

namespace pyrax {

// Makes the run a window run whose errors are shown in the crash window.
void InstallCrashWindow();

// Registers the German texts of the crash report and the crash window.
void RegisterCrashTexts();

} // namespace pyrax
