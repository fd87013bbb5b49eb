#pragma once
// The texts of the main window's counters: how many of the shown files the
// actions change, and how many the file filter keeps out.

#include <QtCore/QString>

namespace pyrax {

// "Geändert: <changed>/<shown> Dateien", translated; "???" in place of the
// changed count while it is not known.
QString ChangedCountText(bool changedKnown, int changed, int shown);
// "Gefiltert: <filtered>", translated.
QString FilteredCountText(int filtered);

// Registers the German texts of the counters.
void RegisterFileCounterTexts();

} // namespace pyrax
