/*
 * Imports a goods picture only when its bytes decode as an image, copying them into the set's
 * picture folder under the first free timestamp name and answering a reference relative to the
 * picture marker. When the copy cannot be made, the reference falls back to the source's absolute
 * path. StoredPictureReference turns a full path inside that folder back into the marker form.
 */
#include "basicdata/PictureImport.h"

#include "platform/Database.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

PictureImport ImportGoodsPicture(const QString& setFolder, const QString& source, const QDateTime& now)
{
    PictureImport result;
    QImageReader reader(source);
    // The format is judged by the file's bytes, so a misnamed extension does not stop a real
    // picture from being imported.
    reader.setDecideFormatFromContent(true);
    // An unreadable file, or one with an empty size, returns with an empty reference, so ok() is
    // false.
    if (!reader.canRead() || reader.size().isEmpty())
        return result;
    const QString folder = PictureFolder(setFolder);
    QFile in(source);
    const QString stem = now.toString(QStringLiteral("yyMMddHHmmss"));
    // If the folder cannot be made or the source cannot be opened, the loop is skipped and the
    // fallback reference below is used.
    if (QDir().mkpath(folder) && in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        // At most 10000 names are tried: n = 0 gives "stem.jpg" and n = 3 gives "stem-3.jpg". A
        // name already on disk is skipped, never overwritten.
        for (int n = 0; n < 10000; ++n) {
            const QString name = stem + (n ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".jpg");
            const QString target = folder + QLatin1Char('/') + name;
            if (QFileInfo::exists(target))
                continue;
            // A write failure arrives as DbError and falls through to the break, so it is not
            // retried under the next name.
            try {
                PartialFile out(target);
                out.write(bytes);
                out.commit(false);
                result.reference = PicPathMarker + QLatin1Char('\\') + name;
                return result;
            } catch (const DbError&) {
            }
            break;
        }
    }
    // The copy failed: the goods refers to the file where it was found.
    result.reference = QFileInfo(source).absoluteFilePath();
    return result;
}

QString StoredPictureReference(const QString& setFolder, const QString& path)
{
    const QString folder = QDir::cleanPath(PictureFolder(setFolder));
    const QFileInfo fi(path);
    if (!path.startsWith(PicPathMarker) && fi.isAbsolute() && QDir::cleanPath(fi.absolutePath()) == folder)
        return PicPathMarker + QLatin1Char('\\') + fi.fileName();
    return path;
}
