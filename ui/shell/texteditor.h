#pragma once
// The text editor the user named in the options, which the file list, the
// search and the batch script wizard start on a file.

#include <QtCore/QString>

namespace pyrax {

// The program that "open with the text editor" starts with the file as its
// only argument: the option's program (surrounding blanks dropped) when it
// names an executable file, by path or as a name on PATH; empty when it is
// empty or names none, and the desktop's default program opens the file.
QString TextEditorProgram(const QString& option);

} // namespace pyrax
