/*
 * Reads and writes folder selection list files, and runs their open and save dialogs.
 * FolderSelectionListBytes and FolderSelectionListEntries convert between entries and file bytes.
 * WriteFolderSelectionList and ReadFolderSelectionList wrap them around the file helpers. The open
 * and save dialogs start in the settings' last list folder and store the chosen file's folder
 * there afterwards.
 */
#include "ui/filelists/folderselectionlist.h"

#include "engine/config/settings.h"
#include "runtime/files/readfile.h"
#include "runtime/files/safesave.h"
#include "runtime/system/messagedialog.h"
#include "runtime/system/translation.h"
#include "runtime/text/csv.h"
#include "ui/shell/uiservices.h"

#include <QtCore/QFileInfo>

namespace pyrax {
namespace {

constexpr const char16_t* kCannotSave = u"Die Ordnerauswahlliste %s1 konnte nicht gespeichert werden: %s2";
// The dialogs' filter keeps the name the format has always had.
const QString kFilter = QStringLiteral("Folder Selection List (*.fsl)");
const QString kSuffix = QStringLiteral("fsl");
// A list larger than this is no folder selection list.
constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;

QString StartPath()
{
    const TSettings* settings = TSettings::Instance();
    // With no settings instance, the dialog gets an empty start path.
    return settings ? settings->FLastFolderSelPath : QString();
}

void RememberFolderOf(const QString& fileName)
{
    // A trailing "/" is added: "/x/lists/a.fsl" is stored as "/x/lists/".
    if (TSettings* settings = TSettings::Instance())
        settings->FLastFolderSelPath = QFileInfo(fileName).absolutePath() + u'/';
}

} // namespace

void RegisterFolderSelectionListTexts()
{
    RegisterText(QString::fromUtf16(kCannotSave));
}

QByteArray FolderSelectionListBytes(const QStringList& entries)
{
    QByteArray bytes;
    for (const QString& entry : entries) {
        // Entries without "*" are skipped, so a list holding only such entries gives empty bytes.
        if (!entry.endsWith(u'*'))
            continue;
        bytes += entry.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QStringList FolderSelectionListEntries(const QByteArray& bytes)
{
    QStringList entries;
    const QString text = DecodeCsvFileBytes(bytes);
    // Splitting on LF and dropping one CR accepts both CR LF and bare LF. The last line is kept
    // even without a line break.
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            entries.append(line.toString());
    }
    return entries;
}

TResult<void, TFileFailure> WriteFolderSelectionList(const QString& fileName, const QStringList& entries)
{
    return SaveBytesToFile(fileName, FolderSelectionListBytes(entries));
}

bool ReadFolderSelectionList(const QString& fileName, QStringList& entries)
{
    // The entries are cleared first, so a failed read leaves none.
    entries.clear();
    const TResult<QByteArray, TReadFailure> bytes = ReadRegularFile(fileName, kMaxListBytes);
    if (!bytes)
        return false;
    entries = FolderSelectionListEntries(bytes.Value());
    return true;
}

bool OpenFolderSelectionList(QWidget* parent, QString& fileName)
{
    const QString chosen = UiServices().GetOpenFileName(parent, QString(), StartPath(), { kFilter });
    // An empty name means the dialog was cancelled; `fileName` is then left unchanged.
    if (chosen.isEmpty())
        return false;
    RememberFolderOf(chosen);
    fileName = chosen;
    return true;
}

bool SaveFolderSelectionList(QWidget* parent, const QStringList& entries)
{
    const QString chosen = UiServices().GetSaveFileName(parent, QString(), StartPath(), { kFilter }, kSuffix);
    if (chosen.isEmpty())
        return false;
    // The folder is remembered before the write, so it is stored even when the write fails.
    RememberFolderOf(chosen);
    const TResult<void, TFileFailure> written = WriteFolderSelectionList(chosen, entries);
    if (written)
        return true;
    // The error text is registered here in case the folder selection window has not registered it
    // yet.
    RegisterFolderSelectionListTexts();
    MessageDlgResult(
        TLanguageManager::Instance().GetWithParam(QString::fromUtf16(kCannotSave), chosen, written.ErrorText()),
        TMsgDlgType::mtError, TMsgButtonKind::mbkOk);
    return false;
}

} // namespace pyrax
