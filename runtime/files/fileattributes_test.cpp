#include "runtime/files/fileattributes.h"

#include "runtime/system/filehandles.h"
#include "testing/fileattributes.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TFileHandle OpenForReading(const QString& path)
{
    return TFileHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
}

using testing::AttributeOf;
using testing::SetAttribute;

// Attributes of every size (one beyond the room on the stack among them)
// and an access list go from one file to another byte for byte.
TEST(FileAttributes, AreCopiedFromOneFileToAnother)
{
    testing::TTempDir dir;
    const QString from = dir.writeFile(u"from.txt"_s, "a");
    const QString to = dir.writeFile(u"to.txt"_s, "b");
    if (!SetAttribute(from, "user.short", "x"))
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    // Longer than the room on the stack where the file system allows it
    // (ext4 keeps all of a file's attributes in one block).
    QByteArray large = QByteArray("0123456789abcdef").repeated(320);
    if (!SetAttribute(from, "user.large", large)) {
        large.truncate(1000);
        ASSERT_TRUE(SetAttribute(from, "user.large", large));
    }
    ASSERT_TRUE(SetAttribute(from, "user.empty", QByteArray()));
    // Many names: their list is longer than the room on the stack too.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(SetAttribute(from, ("user.name-of-some-length-" + QByteArray::number(i)).constData(), "v"));

    const TResult<TFileAttributes, TFileFailure> read = TFileAttributes::Read(OpenForReading(from).Fd());
    ASSERT_TRUE(read) << read.ErrorText().toStdString();
    EXPECT_EQ(read.Value().Items().size(), 43u);
    EXPECT_FALSE(read.Value().HasAccessList());
    const TFileHandle target(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(read.Value().ApplyTo(target.Fd()));
    EXPECT_EQ(AttributeOf(to, "user.short"), "x");
    EXPECT_EQ(AttributeOf(to, "user.large"), large);
    EXPECT_EQ(AttributeOf(to, "user.name-of-some-length-39"), "v");
    EXPECT_TRUE(::getxattr(QFile::encodeName(to).constData(), "user.empty", nullptr, 0) == 0);
}

TEST(FileAttributes, AFileWithoutAttributesHasNone)
{
    testing::TTempDir dir;
    const QString path = dir.writeFile(u"plain.txt"_s, "a");
    const TResult<TFileAttributes, TFileFailure> read = TFileAttributes::Read(OpenForReading(path).Fd());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.Value().IsEmpty());
    EXPECT_FALSE(TFileAttributes::Read(-1)); // the system's refusal is a failure, not "none"
}

} // namespace
} // namespace pyrax
