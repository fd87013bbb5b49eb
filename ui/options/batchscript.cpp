/*
 * Builds and writes the batch wizard's sh scripts. BuildBatchScript filters the sources through
 * UsableSourceLines and quotes the program, each source and the profile name with ShellQuote.
 * BatchScriptBytes turns that text into UTF-8, and WriteBatchScript saves those bytes and then
 * adds execute bits.
 */
#include "ui/options/batchscript.h"

#include "runtime/files/safesave.h"

#include <QtCore/QFile>

using namespace Qt::StringLiterals;

namespace pyrax {

QString ShellQuote(const QString& text)
{
    QString quoted = text;
    // A single-quoted sh word cannot hold a quote, so each one closes the word, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s', and an empty text becomes ''.
    quoted.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

QStringList UsableSourceLines(const QStringList& lines)
{
    QStringList usable;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            usable.append(line);
    }
    return usable;
}

QString BuildBatchScript(const TBatchScriptRequest& request)
{
    // One argument a line keeps long lists readable in the preview.
    const QString next = u" \\\n    "_s;
    QString script = u"#!/bin/sh\n"_s;
    script += ShellQuote(request.Program);
    for (const QString& source : UsableSourceLines(request.Sources))
        script += next + ShellQuote(source.startsWith(u'-') ? u"./"_s + source : source);
    if (!request.IncludeSubFolders)
        script += next + u"-excludesubfolders"_s;
    script += next + u"-profilefilename "_s + ShellQuote(request.ProfileFileName);
    script += u'\n';
    return script;
}

QByteArray BatchScriptBytes(const TBatchScriptRequest& request)
{
    return BuildBatchScript(request).toUtf8();
}

TResult<void, TFileFailure> WriteBatchScript(const QString& fileName, const QByteArray& bytes)
{
    const TResult<void, TFileFailure> saved = SaveBytesToFile(fileName, bytes);
    if (!saved)
        return saved;
    QFile file(fileName);
    // Execute bits follow the read bits already set on the saved file: readable by owner, group
    // and others gives execute to all three. If the permission change fails, the file stays
    // written but a failure is returned.
    QFileDevice::Permissions permissions = file.permissions();
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    if (!file.setPermissions(permissions))
        return Fail(TFileFailure::flfFailed, file.errorString());
    return Success();
}

} // namespace pyrax
