/*
 * Runs every event dispatch inside a try block; the text of a caught standard exception, or a
 * fixed text for any other thrown value, goes to TCrashHandler::HandleError, and its result goes
 * to Carry.
 */
#include "ui/start/application.h"

#include "ui/shell/crashhandler.h"

#include <exception>

namespace pyrax {

TPyraxApplication::TPyraxApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TPyraxApplication::notify(QObject* receiver, QEvent* event)
{
    QString what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        what = QString::fromLocal8Bit(error.what());
    } catch (...) {
        what = QStringLiteral("unknown exception");
    }
    TCrashHandler::Carry(TCrashHandler::HandleError(what));
    // Reached only after a caught exception, so Qt treats the event as unhandled.
    return false;
}

} // namespace pyrax
