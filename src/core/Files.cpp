/*
 * Tests files and folders, shows a file in the file manager, names the computer, writes the error
 * log and shifts text by code page. findFile turns a path, with wildcards allowed in its last
 * part, into the first matching file's absolute path; FileExists and ShowInExplorer build on it
 * and differ only in whether hidden files count. WriteErrorLog shows its message only after
 * AppendErrorLog has written the GB18030 record. ShiftTextUp encodes and shifts one character at a
 * time.
 */
#include "core/Files.h"

#include "core/App.h"
#include "core/SqlText.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QString ErrorLogName = QStringLiteral("错误日志.log");

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The full path of the first file that `path` names, "" when none.
QString findFile(const QString& path, bool withHidden)
{
    // An empty path, or one ending in a separator such as "data/", has no file name and gives "".
    if (path.isEmpty())
        return QString();
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (name.isEmpty())
        return QString();
    if (hasWildcard(name)) {
        QDir::Filters filters = QDir::Files | QDir::System;
        if (withHidden)
            filters |= QDir::Hidden;
        // With QDir::Name sorting, the alphabetically first match wins; hidden entries are left
        // out unless withHidden is set.
        const QFileInfoList found = QDir(fi.path()).entryInfoList({name}, filters, QDir::Name);
        return found.isEmpty() ? QString() : found.first().absoluteFilePath();
    }
    // Without a wildcard, a path to a missing entry or a folder gives "", and so does a hidden
    // file unless withHidden is set.
    if (!fi.exists() || fi.isDir() || (!withHidden && fi.isHidden()))
        return QString();
    return fi.absoluteFilePath();
}

}  // namespace

QString FileExists(const QString& path)
{
    // The file name of "" is "", so a failed search stays empty.
    return QFileInfo(findFile(path, true)).fileName();
}

QString FolderUsable(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString s = path;
    // Trailing slashes are chopped but a lone "/" is kept: "/data//" becomes "/data".
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    const QFileInfo fi(s);
    if (!fi.isDir())
        return QString();
    // The root has an empty file name, so its absolute path is returned to keep the answer
    // non-empty.
    return fi.fileName().isEmpty() ? fi.absoluteFilePath() : fi.fileName();
}

bool ShowInExplorer(const QString& path)
{
    const QString file = findFile(path, false);
    if (file.isEmpty())
        return false;
    return ShowInFileManager(file);
}

QString ComputerName()
{
    QString name = HostName();
    // NUL characters are removed before SqlSafe sees the text.
    name.remove(QChar(0));
    return SqlSafe(name);
}

bool WriteErrorLog(const App& app, const QString& procedure, int lineNumber, const QString& errorText)
{
    if (!AppendErrorLog(app, procedure, lineNumber, errorText))
        return false;
    MsgBox(ErrorLogWrittenText, MB::OKOnly, app.AppTitle);
    return true;
}

bool AppendErrorLog(const App& app, const QString& procedure, int lineNumber, const QString& errorText)
{
    if (app.AppFolder.isEmpty())
        return false;
    QString folder = app.AppFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    // A line number of 42 gives " 42 ", while -1 gives "-1 " with no leading blank.
    const QString lineItem = lineNumber >= 0 ? QStringLiteral(" %1 ").arg(lineNumber)
                                             : QStringLiteral("%1 ").arg(lineNumber);
    const QStringList lines = {
        QLatin1Char(' ') + QString(53, QLatin1Char('=')),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/M/d H:mm:ss")),
        procedure,
        lineItem,
        errorText,
    };
    QString record;
    for (const QString& line : lines)
        record += line + QStringLiteral("\r\n");

    // The whole record is encoded at once; if any character fails to encode, nothing is written
    // and the answer is false.
    QStringEncoder encoder("GB18030");
    const QByteArray bytes = encoder(record);
    if (encoder.hasError())
        return false;
    QFile log(folder + ErrorLogName);
    // Opening in Append mode creates the log when it does not exist yet.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (log.write(bytes) != bytes.size() || !log.flush())
        return false;
    log.close();
    // close() flushes the file, so a failure there still shows up as false.
    return log.error() == QFileDevice::NoError;
}

QString ShiftTextUp(const QString& text)
{
    QStringEncoder encoder("GB18030");
    QStringDecoder decoder("GB18030");
    QString result;
    result.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        // Each character is encoded on its own to get its bytes; a character that takes four bytes
        // falls to '?', which gives "K".
        const QByteArray bytes = encoder(QString::fromUcs4(&cp, 1));
        int code;
        if (bytes.size() == 1)
            code = quint8(bytes[0]);
        else if (bytes.size() == 2)
            code = qint16((quint8(bytes[0]) << 8) | quint8(bytes[1]));
        else
            code = '?';  // outside the double-byte code page
        code += 12;
        if (code >= 0 && code < 256) {
            result += QChar(code);
            continue;
        }
        // The masks take the two low bytes of the 16-bit value, so -20307 becomes the pair B0 AD.
        const char pair[2] = {char((code >> 8) & 0xFF), char(code & 0xFF)};
        const QString decoded = decoder.decode(QByteArrayView(pair, 2));
        // The state is reset so that a pair that failed to decode cannot carry into the next
        // character.
        decoder.resetState();
        result += decoded.size() == 1 ? decoded : QString(QChar::ReplacementCharacter);
    }
    return result;
}
