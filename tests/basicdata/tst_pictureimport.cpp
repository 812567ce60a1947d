/*
 * Tests ImportGoodsPicture, which copies a picture file into the account set's picture folder
 * under a name made from a given moment. It also tests the helpers that turn a stored reference
 * into a path and back. Each test uses temporary folders for the source and the set and passes the
 * fixed Moment, so file names can be predicted. A successful import answers a reference beginning
 * #PicPath#\, which ResolvePictureReference maps into the 图片 subfolder of whichever folder it is
 * given.
 */
#include "basicdata/PictureImport.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Goods pictures copied into the account set's picture folder.
class TestPictureImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyTakesTheUmaskMode();
    void copiesUnderTheMomentsName();
    void secondImportInTheSameSecondKeepsTheFirst();
    void keepsTheBytesOfOtherFormats();
    void refusesAFileThatIsNoPicture();
    void unwritableFolderRefersToTheSource();
    void referencesStayRelative();
};

namespace {

// Writes an 8 by 6 picture of one colour in the given format, so tests can tell copies apart by
// their first pixel.
QString writePicture(const QTemporaryDir& dir, const QString& name, const char* format, QColor colour = Qt::red)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = dir.filePath(name);
    img.save(path, format);
    return path;
}

// 2024-03-05 14:07:09 gives the file name 240305140709.jpg: a two-digit year, then month, day,
// hour, minute and second.
const QDateTime Moment(QDate(2024, 3, 5), QTime(14, 7, 9));

}  // namespace

void TestPictureImport::copiesUnderTheMomentsName()
{
    QTemporaryDir src, set;
    const QString pic = writePicture(src, QStringLiteral("a.png"), "PNG");
    const QString folder = set.path() + QLatin1Char('/');
    const PictureImport r = ImportGoodsPicture(folder, pic, Moment);
    QVERIFY(r.ok());
    QCOMPARE(r.reference, QStringLiteral("#PicPath#\\240305140709.jpg"));
    const QString file = ResolvePictureReference(folder, r.reference);
    QCOMPARE(file, folder + QStringLiteral("图片/240305140709.jpg"));
    QVERIFY(!QImage(file).isNull());
}

// Others on a shared folder see the copied picture as any file the user makes.
void TestPictureImport::copyTakesTheUmaskMode()
{
    QTemporaryDir src, set;
    const QString pic = writePicture(src, QStringLiteral("a.png"), "PNG");
    const QString folder = set.path() + QLatin1Char('/');
    // umask 022 clears the group and other write bits, so the copy should get owner read-write and
    // read for group and others. The old mask is put back before any check can fail.
    const mode_t before = ::umask(022);
    const PictureImport r = ImportGoodsPicture(folder, pic, Moment);
    ::umask(before);
    QVERIFY(r.ok());
    QCOMPARE(QFile::permissions(ResolvePictureReference(folder, r.reference)),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                 QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void TestPictureImport::secondImportInTheSameSecondKeepsTheFirst()
{
    QTemporaryDir src, set;
    const QString folder = set.path() + QLatin1Char('/');
    // Both imports use the same moment, so the second must find another name rather than overwrite
    // the first; the two colours and the two files show it did.
    const PictureImport first = ImportGoodsPicture(folder, writePicture(src, "a.png", "PNG", Qt::red), Moment);
    const PictureImport second = ImportGoodsPicture(folder, writePicture(src, "b.png", "PNG", Qt::blue), Moment);
    QVERIFY(first.reference != second.reference);
    QCOMPARE(QImage(ResolvePictureReference(folder, first.reference)).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(QImage(ResolvePictureReference(folder, second.reference)).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(QDir(PictureFolder(folder)).entryList(QDir::Files).size(), 2);
}

void TestPictureImport::keepsTheBytesOfOtherFormats()
{
    QTemporaryDir src, set;
    const QString bmp = writePicture(src, QStringLiteral("a.bmp"), "BMP");
    const QString folder = set.path() + QLatin1Char('/');
    // A BMP source is copied byte for byte, not re-encoded, although its new name ends in .jpg.
    const PictureImport r = ImportGoodsPicture(folder, bmp, Moment);
    QFile a(bmp), b(ResolvePictureReference(folder, r.reference));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QVERIFY(!QImage(b.fileName()).isNull());  // a .jpg name, read by content
}

void TestPictureImport::refusesAFileThatIsNoPicture()
{
    QTemporaryDir src, set;
    QFile f(src.filePath(QStringLiteral("fake.jpg")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is no picture");
    f.close();
    const QString folder = set.path() + QLatin1Char('/');
    // A file named .jpg whose content is not a picture is refused, and the refusal leaves no
    // picture folder behind.
    const PictureImport r = ImportGoodsPicture(folder, f.fileName(), Moment);
    QVERIFY(!r.ok());
    QVERIFY(r.reference.isEmpty());
    QVERIFY(!QFileInfo::exists(PictureFolder(folder)));
}

void TestPictureImport::unwritableFolderRefersToTheSource()
{
    QTemporaryDir src, set;
    const QString pic = writePicture(src, QStringLiteral("a.png"), "PNG");
    // Taking write permission away from the set folder makes the copy fail. The rights are
    // restored before any check, so QTemporaryDir can still remove the folder.
    QFile::setPermissions(set.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const PictureImport r = ImportGoodsPicture(set.path() + QLatin1Char('/'), pic, Moment);
    QFile::setPermissions(set.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A process that can write regardless creates the folder anyway, and then this case cannot be
    // tested.
    if (QFileInfo::exists(PictureFolder(set.path() + QLatin1Char('/'))))
        QSKIP("running with rights that ignore folder permissions");
    QVERIFY(r.ok());
    // When the copy cannot be made, the import still succeeds and answers the source's absolute
    // path as the reference.
    QCOMPARE(r.reference, QFileInfo(pic).absoluteFilePath());
}

void TestPictureImport::referencesStayRelative()
{
    const QString folder = QStringLiteral("/books/set/");
    QCOMPARE(StoredPictureReference(folder, QStringLiteral("/books/set/图片/1.jpg")), QStringLiteral("#PicPath#\\1.jpg"));
    QCOMPARE(StoredPictureReference(folder, QStringLiteral("#PicPath#\\1.jpg")), QStringLiteral("#PicPath#\\1.jpg"));
    QCOMPARE(StoredPictureReference(folder, QStringLiteral("/elsewhere/1.jpg")), QStringLiteral("/elsewhere/1.jpg"));
    // ImportPictureText resolves to no file.
    QCOMPARE(ResolvePictureReference(folder, ImportPictureText), QString());
    // Resolving uses whatever folder is passed, so a set moved to /moved/ still finds its
    // pictures.
    QCOMPARE(ResolvePictureReference(QStringLiteral("/moved/"), QStringLiteral("#PicPath#\\1.jpg")),
             QStringLiteral("/moved/图片/1.jpg"));
}

VX_REGISTER_TEST(TestPictureImport)
#include "tst_pictureimport.moc"
