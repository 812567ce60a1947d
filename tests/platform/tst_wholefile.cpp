/*
 * Tests PartialFile, which writes a file whole and makes it appear on commit. A new file gets mode
 * 0666 minus the umask, and a rewritten file keeps the mode of the file it replaces. Stale
 * ".vxpart" working files and their journals are removed when another file in the folder is
 * written. A disk that fills up raises a DbError with the SQLite full-disk code and leaves no file
 * behind.
 */
#include "platform/Database.h"
#include "platform/WholeFile.h"
#include "platform/sqlcipher.h"
#include "support/SmallDisk.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Files written whole: their mode, the leftovers of killed writers, a full disk.
class TestWholeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileTakesTheUmaskMode_data();
    void newFileTakesTheUmaskMode();
    void rewriteKeepsTheModeOfTheFileItReplaces_data();
    void rewriteKeepsTheModeOfTheFileItReplaces();
    void leftoversOfKilledWritersGo();
    void fullDiskIsSaidSoAndLeavesNothing();
};

namespace {

// Creates or truncates the file with one byte; a failing QVERIFY returns only from this helper,
// not from the calling test.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Keeps the permission bits only, so a regular file with st_mode 0100644 gives 0644. A failed stat
// gives 0, which none of the expected modes equals.
uint modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return uint(st.st_mode & 0777);
}

}  // namespace

// Worked rows: under umask 077 the expected mode is 0666 & ~077 = 0600, and under 022 it is 0644.
void TestWholeFile::newFileTakesTheUmaskMode_data()
{
    QTest::addColumn<uint>("mask");
    QTest::newRow("022") << 022u;
    QTest::newRow("002") << 002u;
    QTest::newRow("077") << 077u;
}

void TestWholeFile::newFileTakesTheUmaskMode()
{
    QFETCH(uint, mask);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.txt"));
    // The umask is process-wide. It is set before the PartialFile exists and restored right after,
    // so later tests create files normally.
    const mode_t before = ::umask(mode_t(mask));
    {
        PartialFile file(target);
        file.write(QByteArray("data"));
        file.commit(false);
    }
    ::umask(before);
    // The inner scope has already destroyed the PartialFile, so the file on disk is final when its
    // mode is read.
    QCOMPARE(modeOf(target), 0666u & ~mask);
}

void TestWholeFile::rewriteKeepsTheModeOfTheFileItReplaces_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("mask");
    // Each mode differs from what the umask alone would give a new file (0600 under 002 would be
    // 0664), so a pass shows the old mode was carried over.
    QTest::newRow("private under 002") << 0600u << 002u;
    QTest::newRow("group-readable under 077") << 0640u << 077u;
    QTest::newRow("shared under 022") << 0664u << 022u;
}

// A file the user keeps private stays private when the program writes it
// again, whatever the umask says about new files.
void TestWholeFile::rewriteKeepsTheModeOfTheFileItReplaces()
{
    QFETCH(uint, mode);
    QFETCH(uint, mask);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("模版.vxp"));
    // Creating the file and then calling chmod sets the exact starting mode, whatever the umask
    // was at creation.
    touch(target);
    QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(mode)) == 0);
    const mode_t before = ::umask(mode_t(mask));
    {
        PartialFile file(target);
        file.write(QByteArray("new"));
        file.commit(true);
    }
    ::umask(before);
    QCOMPARE(modeOf(target), mode);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The content is replaced, not appended to the earlier "x".
    QCOMPARE(f.readAll(), QByteArray("new"));
}

// Leftovers of a killed writer (and their journals) go when the next file is
// written in the folder; a writer still at work and the user's own hidden
// files stay.
void TestWholeFile::leftoversOfKilledWritersGo()
{
    QTemporaryDir dir;
    // A leftover's name is a dot, the target's name, a six-character tag and ".vxpart".
    const QString stale = dir.filePath(QStringLiteral(".备份.vxs.aB3dE9.vxpart"));
    touch(stale);
    touch(stale + QStringLiteral("-journal"));
    // A journal whose working file is already gone must be removed too.
    const QString orphanJournal = dir.filePath(QStringLiteral(".导出.csv.Zz0000.vxpart-journal"));
    touch(orphanJournal);
    // A hidden file without the .vxpart form is the user's own and must stay.
    const QString userFile = dir.filePath(QStringLiteral(".config.backup"));
    touch(userFile);
    // An uncommitted writer kept alive through the cleanup; whatever live.path() names must still
    // exist afterwards.
    PartialFile live(dir.filePath(QStringLiteral("另一个.xlsx")));

    {
        // Writing and committing another file in the same folder is what clears the leftovers.
        PartialFile next(dir.filePath(QStringLiteral("新.csv")));
        next.write(QByteArray("a,b\r\n"));
        next.commit(false);
    }
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(!QFileInfo::exists(stale + QStringLiteral("-journal")));
    QVERIFY(!QFileInfo::exists(orphanJournal));
    QVERIFY(QFileInfo::exists(userFile));
    QVERIFY(QFileInfo::exists(live.path()));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("新.csv"))));
}

void TestWholeFile::fullDiskIsSaidSoAndLeavesNothing()
{
    // A megabyte cannot fit on a 64 KiB disk, so the write or the commit must throw.
    SmallDisk disk(64 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString target = disk.path() + QStringLiteral("/big.csv");
    try {
        PartialFile file(target);
        file.write(QByteArray(1024 * 1024, 'x'));
        file.commit(false);
        // Reached only if nothing threw.
        QFAIL("a megabyte fitted on a 64 KiB disk");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), SQLITE_FULL);
        QVERIFY2(e.description().contains(QStringLiteral("磁盘空间已满")), qPrintable(e.description()));
    }
    // Neither the target nor any working file is left on the disk.
    QCOMPARE(disk.files(), QStringList());
}

VX_REGISTER_TEST(TestWholeFile)
#include "tst_wholefile.moc"
