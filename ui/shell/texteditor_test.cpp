// Which program opens a file "with the text editor".

#include "ui/shell/texteditor.h"

#include "testing/tempdir.h"

#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(TextEditor, TheTextEditorIsAnExecutableFileByPathOrOnPath)
{
    testing::TTempDir dir;
    // A blank inside the file name shows such names work as paths.
    const QString editor = dir.writeFile(u"bin/mein editor"_s, "#!/bin/sh\n");
    // Only the owner's execute bit is added, which is enough for isExecutable.
    QFile::setPermissions(editor, QFile::permissions(editor) | QFile::ExeOwner);
    const QString plain = dir.writeFile(u"bin/plain"_s, "text");
    EXPECT_EQ(TextEditorProgram(editor), editor);
    // Blanks around the option are dropped.
    EXPECT_EQ(TextEditorProgram(u"  "_s + editor + u" "_s), editor);
    // A bare name resolves to the PATH lookup's result.
    EXPECT_EQ(TextEditorProgram(u"sh"_s), QStandardPaths::findExecutable(u"sh"_s));
    EXPECT_TRUE(TextEditorProgram(QString()).isEmpty());
    EXPECT_TRUE(TextEditorProgram(plain).isEmpty()) << "not executable";
    // A folder fails the isFile check.
    EXPECT_TRUE(TextEditorProgram(dir.filePath(u"bin"_s)).isEmpty()) << "a folder";
    // A bare name that the PATH lookup does not find gives empty.
    EXPECT_TRUE(TextEditorProgram(u"notepad.exe"_s).isEmpty());
}

} // namespace
} // namespace pyrax
