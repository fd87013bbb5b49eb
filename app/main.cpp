// The program's entry. Without a window (none is built yet) it runs a command
// line: a profile over files and folders, reported on standard error.

#include "engine/app/commandlinerun.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // Without TZ the C library reads /etc/localtime again at every date
    // conversion; every file's dates are converted while files are added.
    if (!std::getenv("TZ"))
        setenv("TZ", ":/etc/localtime", 1);
    tzset();

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pyrax"));
    const auto print = [](const QString& line) {
        const QByteArray bytes = line.toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    };
    return pyrax::RunFromCommandLine(QCoreApplication::arguments().mid(1), print);
}
