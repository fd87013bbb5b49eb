/*
 * Hands paths and addresses to the desktop. OpenWithShell treats its argument as an existing
 * absolute path, as an address with a scheme, or as neither, and passes the first two to
 * QDesktopServices. ShowFileInExplorer first asks a FileManager1 service on the session bus to
 * select the file, when D-Bus support is built in. When that fails, it opens the folder that holds
 * the file instead.
 */
#include "runtime/gui/shell.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#ifdef PYRAX_HAVE_DBUS
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#endif

namespace pyrax {

namespace {

#ifdef PYRAX_HAVE_DBUS
// Long enough for a file manager that D-Bus has to start first.
constexpr int kFileManagerTimeoutMs = 5000;

bool ShowItemsOverDBus(const QString& absolutePath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of encoded file URIs and a startup id, sent here as empty. A space in
    // a file name travels as %20.
    call << QStringList{ QString::fromUtf8(QUrl::fromLocalFile(absolutePath).toEncoded()) } << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
    // An error reply or a timeout gives false, which sends the caller on to the folder fallback.
    return reply.type() == QDBusMessage::ReplyMessage;
}
#endif

} // namespace

bool OpenWithShell(const QString& fileOrAddress)
{
    if (fileOrAddress.isEmpty())
        return false;
    const QFileInfo info(fileOrAddress);
    // Relative or missing paths fall through and are tried as addresses instead.
    if (info.isAbsolute() && info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    // Text without a scheme, such as "not an address", ends with an empty scheme and is refused by
    // the length check below.
    const QUrl url(fileOrAddress, QUrl::StrictMode);
    // A one-letter scheme would be a Windows drive, not an address.
    if (!url.isValid() || url.scheme().size() < 2)
        return false;
    // A file: address to a missing file is refused, just like a missing plain path.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool ShowFileInExplorer(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
#ifdef PYRAX_HAVE_DBUS
    if (ShowItemsOverDBus(info.absoluteFilePath()))
        return true;
#endif
    // absolutePath is the containing folder, so the fallback opens the folder without selecting
    // the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace pyrax
