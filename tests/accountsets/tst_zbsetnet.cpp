/*
 * Drives the network share picker dialog against a mount table and share folders that init builds
 * in a temporary directory before each test function. ReadNetworkMounts and MountedShareFolder are
 * checked directly on that table, while the dialog is worked through child widgets found by object
 * name: Txt0 and Txt1 for server and share, Cmd to list or start again, CmdOK0 and CmdOK1 to
 * confirm or cancel, and File1 for the listed sets. Messages a click should raise are declared
 * with MessageScript before the click. Each test gets a fresh picker, and cleanup destroys it
 * before the App it was built on.
 */
#include "accountsets/NetworkShares.h"
#include "accountsets/ZbsetNet.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The network share picker over a mount table the test writes.
class TestZbsetNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mountTableKeepsNetworkFileSystems();
    void shareFolderIsFoundByServerAndShare_data();
    void shareFolderIsFoundByServerAndShare();
    void nothingMountedSaysSo();
    void emptyNamesAreAskedFor_data();
    void emptyNamesAreAskedFor();
    void listingAndConfirm();
    void shareWithoutSetsKeepsBoxesEditable();
    void confirmBeforeListingExplains();
    void unmountedShareLeavesInstructions();
    void quoteIsMadeSafeBeforeListing();
    void eachBoxIsCleanedOfItsOwnText_data();
    void eachBoxIsCleanedOfItsOwnText();
    void instructionsAreFourLines();

private:
    void writeMounts(const QByteArray& extra = QByteArray());
    // Looks boxes up by object name, so txt(0) is the server box Txt0 and txt(1) the shared
    // folder's box Txt1.
    QLineEdit* txt(int i) { return picker->findChild<QLineEdit*>(QStringLiteral("Txt%1").arg(i)); }
    QPushButton* button(const QString& name) { return picker->findChild<QPushButton*>(name); }
    QGroupBox* frame(const QString& name) { return picker->findChild<QGroupBox*>(name); }
    QListWidget* files() { return picker->findChild<QListWidget*>(QStringLiteral("File1")); }

    // Replaced by the next init, which deletes the previous directory with its mount table and
    // folders.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<App> app;
    std::unique_ptr<ZbsetNet> picker;
    QString mounts;
    QString books;   // mount of //server/books with two sets
    QString hidden;  // mount of the hidden share //server/账套$ with one set
    QString empty;   // mount of //server/empty
};

void TestZbsetNet::init()
{
    dir = std::make_unique<QTemporaryDir>();
    const QString root = dir->path() + QLatin1Char('/');
    // The blank in this folder name makes writeMounts write the path with the mount table's \040
    // escape.
    books = root + QStringLiteral("mnt/books folder");
    hidden = root + QStringLiteral("mnt/hidden");
    empty = root + QStringLiteral("mnt/empty");
    for (const QString& f : {books, hidden, empty})
        QDir().mkpath(f);
    // The books folder gets two set files whose extensions differ in case plus one other file, and
    // the hidden share gets one, so listings should show two and one entries.
    for (const QString& f : {books + QStringLiteral("/b.vxs"), books + QStringLiteral("/A.VXS"),
                             books + QStringLiteral("/notes.txt"), hidden + QStringLiteral("/h.vxs")}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    mounts = root + QStringLiteral("mounts");
    writeMounts();
    app = std::make_unique<App>();
    // The picker is given the table's path rather than its contents, so tests that rewrite the
    // file afterwards still change what a later click sees.
    picker = std::make_unique<ZbsetNet>(*app, nullptr, mounts);
}

// The picker is modal: it goes with its test, never standing open over the next.
void TestZbsetNet::cleanup()
{
    // The picker holds a reference to the App it was built with, so it must go first.
    picker.reset();
    app.reset();
}

// Writes lines in the kernel mount table layout: source, mount point, type, options and two
// numbers, with any extra lines appended after the fixed ones.
void TestZbsetNet::writeMounts(const QByteArray& extra)
{
    QFile f(mounts);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray booksEscaped = books.toUtf8();
    booksEscaped.replace(' ', "\\040");
    // The proc, ext4 and later fuseblk lines are local file systems, leaving cifs, smb3 and nfs4
    // as the three network entries the reader should keep.
    f.write("proc /proc proc rw 0 0\n/dev/sda1 / ext4 rw 0 0\n");
    f.write("//server/books " + booksEscaped + " cifs rw,vers=3.0 0 0\n");
    f.write("//server/账套$ " + hidden.toUtf8() + " smb3 rw 0 0\n");
    f.write("nas:/export/empty " + empty.toUtf8() + " nfs4 rw 0 0\n");
    f.write("/dev/sdb1 /media/usb fuseblk rw 0 0\n");
    f.write(extra);
}

void TestZbsetNet::mountTableKeepsNetworkFileSystems()
{
    // The three kept entries come back in file order, so index 0 is the cifs books share and index
    // 2 the nfs4 export.
    const QVector<NetworkMount> m = ReadNetworkMounts(mounts);
    QCOMPARE(m.size(), 3);
    QCOMPARE(m[0].source, QStringLiteral("//server/books"));
    QCOMPARE(m[0].mountPoint, books);  // "\040" read back as a blank
    QCOMPARE(m[2].type, QStringLiteral("nfs4"));
    // A table that cannot be opened yields an empty list rather than an error.
    QVERIFY(ReadNetworkMounts(dir->path() + QStringLiteral("/no-such-table")).isEmpty());
}

void TestZbsetNet::shareFolderIsFoundByServerAndShare_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("folder");  // "books", "hidden", "empty" or "" for none
    QTest::newRow("smb") << "server" << "books" << "books";
    // Server and share names match regardless of case, so SERVER and Books still find the books
    // mount.
    QTest::newRow("other case") << "SERVER" << "Books" << "books";
    QTest::newRow("hidden share") << "server" << "账套$" << "hidden";
    // An nfs source such as nas:/export/empty is found by its host and the last folder of the
    // export path.
    QTest::newRow("nfs export") << "nas" << "empty" << "empty";
    QTest::newRow("unknown share") << "server" << "other" << "";
    QTest::newRow("unknown server") << "elsewhere" << "books" << "";
}

void TestZbsetNet::shareFolderIsFoundByServerAndShare()
{
    QFETCH(QString, server);
    QFETCH(QString, share);
    QFETCH(QString, folder);
    // Maps the row's folder key to the path made in init, with an empty string for shares that
    // should not be found.
    const QString expected = folder == QLatin1String("books")    ? books
                             : folder == QLatin1String("hidden") ? hidden
                             : folder == QLatin1String("empty")  ? empty
                                                                 : QString();
    QString error;
    QCOMPARE(MountedShareFolder(ReadNetworkMounts(mounts), server, share, error), expected);
    // The error is filled exactly when no folder is found, and then says the share is not mounted
    // on this machine.
    QCOMPARE(error.isEmpty(), !expected.isEmpty());
    if (expected.isEmpty())
        QVERIFY(error.contains(QStringLiteral("没有挂载到本机")));
}

void TestZbsetNet::nothingMountedSaysSo()
{
    // Rewrites the table after the picker exists, leaving only a local disk, to show the table is
    // read at the click.
    QFile f(mounts);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("/dev/sda1 / ext4 rw 0 0\n");
    f.close();
    txt(0)->setText(QStringLiteral("server"));
    txt(1)->setText(QStringLiteral("books"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("本机没有连接任何网络共享文件夹"));
    button(QStringLiteral("Cmd"))->click();
    // With nothing mounted the instruction frame FrmSM stays shown and no files are listed.
    QVERIFY(!frame(QStringLiteral("FrmSM"))->isHidden());
    QCOMPARE(files()->count(), 0);
}

void TestZbsetNet::emptyNamesAreAskedFor_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("message");
    // A server name of blanks only counts as empty, so the blanks are trimmed before the check.
    QTest::newRow("no server") << "  " << "books" << "请输入服务器电脑名称！";
    QTest::newRow("no share") << "server" << "" << "请输入共享文件夹名称！";
}

void TestZbsetNet::emptyNamesAreAskedFor()
{
    QFETCH(QString, server);
    QFETCH(QString, share);
    QFETCH(QString, message);
    txt(0)->setText(server);
    txt(1)->setText(share);
    MessageScript msgs;
    msgs.expect(message);
    button(QStringLiteral("Cmd"))->click();
    QCOMPARE(msgs.count(), 1);
    // A refused listing leaves the button on its listing label instead of switching it to start
    // again.
    QCOMPARE(button(QStringLiteral("Cmd"))->text(), QStringLiteral("列出共享文件夹内的帐套文件↓"));
}

void TestZbsetNet::listingAndConfirm()
{
    txt(0)->setText(QStringLiteral("server"));
    txt(1)->setText(QStringLiteral("books"));
    button(QStringLiteral("Cmd"))->click();
    // Only the .vxs files are listed, in either case, so notes.txt is left out and A.VXS comes
    // before b.vxs.
    QCOMPARE(files()->count(), 2);
    QCOMPARE(files()->item(0)->text(), QStringLiteral("A.VXS"));
    QCOMPARE(frame(QStringLiteral("Frm"))->title(), QStringLiteral("请选择Vorlix帐套文件"));
    QVERIFY(frame(QStringLiteral("FrmSM"))->isHidden());
    // After a listing that finds sets, both boxes are locked and the button switches to its
    // start-again label.
    QVERIFY(!txt(0)->isEnabled() && !txt(1)->isEnabled());
    QCOMPARE(button(QStringLiteral("Cmd"))->text(), QStringLiteral("重新指定服务器及共享文件夹↑"));

    MessageScript msgs;
    msgs.expect(QStringLiteral("请选择帐套文件！"));
    // Confirming with no row chosen raises the choose-a-set message and leaves Picked empty.
    button(QStringLiteral("CmdOK0"))->click();
    QVERIFY(picker->Picked.isEmpty());

    // Row 1 is b.vxs, so Picked becomes its full path inside the books mount and the dialog is
    // accepted.
    files()->setCurrentRow(1);
    button(QStringLiteral("CmdOK0"))->click();
    QCOMPARE(picker->Picked, books + QStringLiteral("/b.vxs"));
    QCOMPARE(picker->result(), int(QDialog::Accepted));

    // Starting again empties and unlocks both boxes.
    button(QStringLiteral("Cmd"))->click();
    QVERIFY(txt(0)->isEnabled() && txt(0)->text().isEmpty() && txt(1)->text().isEmpty());
    QCOMPARE(button(QStringLiteral("Cmd"))->text(), QStringLiteral("列出共享文件夹内帐套文件↓"));
    QVERIFY(!frame(QStringLiteral("FrmSM"))->isHidden());
}

// A share whose folder holds no sets changes the frame title but, unlike a found listing, leaves
// the boxes unlocked for another try.
void TestZbsetNet::shareWithoutSetsKeepsBoxesEditable()
{
    txt(0)->setText(QStringLiteral("nas"));
    txt(1)->setText(QStringLiteral("empty"));
    button(QStringLiteral("Cmd"))->click();
    QCOMPARE(frame(QStringLiteral("Frm"))->title(), QStringLiteral("文件夹内没有Vorlix帐套文件"));
    QVERIFY(txt(0)->isEnabled());
    QVERIFY(frame(QStringLiteral("FrmSM"))->isHidden());
    MessageScript msgs;
    msgs.expect(QStringLiteral("请选择帐套文件！"));
    button(QStringLiteral("CmdOK0"))->click();

    // A new listing lists the names as edited. A whole share path typed into
    // the server box stays there as one name, and the shared folder's box
    // keeps its own text.
    txt(0)->setText(QStringLiteral("//server/账套$"));
    // The whole path stays the server name, so the lookup fails for server //server/账套$ with share
    // empty.
    msgs.expect(QStringLiteral("服务器[//server/账套$]的共享文件夹[empty]没有挂载到本机"));
    button(QStringLiteral("Cmd"))->click();
    QCOMPARE(txt(0)->text(), QStringLiteral("//server/账套$"));
    QCOMPARE(txt(1)->text(), QStringLiteral("empty"));
    QVERIFY(!frame(QStringLiteral("FrmSM"))->isHidden());
    QCOMPARE(files()->count(), 0);

    txt(0)->setText(QStringLiteral("server"));
    txt(1)->setText(QStringLiteral("账套$"));
    button(QStringLiteral("Cmd"))->click();
    QCOMPARE(files()->count(), 1);
    // Both declared messages were raised by the preceding clicks, and the hidden share lists its
    // single set.
    QCOMPARE(msgs.pending(), 0);
}

void TestZbsetNet::confirmBeforeListingExplains()
{
    MessageScript msgs;
    msgs.expect(QStringLiteral("请在输入服务器名称及共享文件夹名称后点击[列出共享文件夹内帐套文件]按钮。"));
    // Confirming before any listing explains the steps instead of accepting, and CmdOK1 then
    // closes the dialog as rejected.
    button(QStringLiteral("CmdOK0"))->click();
    button(QStringLiteral("CmdOK1"))->click();
    QVERIFY(picker->Picked.isEmpty());
    QCOMPARE(picker->result(), int(QDialog::Rejected));
}

void TestZbsetNet::unmountedShareLeavesInstructions()
{
    txt(0)->setText(QStringLiteral("server"));
    txt(1)->setText(QStringLiteral("missing"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("服务器[server]的共享文件夹[missing]没有挂载到本机"));
    button(QStringLiteral("Cmd"))->click();
    // The not-mounted message also names the shares that are mounted, here the books source.
    QVERIFY(msgs.last().text.contains(QStringLiteral("//server/books")));
    // After a failed listing, confirming still gives the step instructions, since no set list
    // exists.
    msgs.expect(QStringLiteral("请在输入服务器名称及共享文件夹名称后点击"));
    button(QStringLiteral("CmdOK0"))->click();
}

void TestZbsetNet::quoteIsMadeSafeBeforeListing()
{
    // The share is looked for under the name as typed, quote included.
    txt(0)->setText(QStringLiteral("server"));
    // The surrounding blanks are trimmed from the box while the quote stays, and the lookup then
    // fails under that trimmed name.
    txt(1)->setText(QStringLiteral(" bo'oks "));
    MessageScript msgs;
    msgs.expect(QStringLiteral("共享文件夹[bo'oks]"));
    button(QStringLiteral("Cmd"))->click();
    QCOMPARE(txt(1)->text(), QStringLiteral("bo'oks"));
}

void TestZbsetNet::eachBoxIsCleanedOfItsOwnText_data()
{
    QTest::addColumn<QString>("server");   // typed into the server box
    QTest::addColumn<QString>("share");    // typed into the shared folder's box
    QTest::addColumn<QString>("message");  // "" when the listing finds the sets
    QTest::addColumn<QString>("serverAfter");
    QTest::addColumn<QString>("shareAfter");
    // With blanks trimmed from both boxes the books share is found, the two sets listed and no
    // message raised.
    QTest::newRow("blanks around both") << "  server " << " books  " << "" << "server" << "books";
    QTest::newRow("whole path, share box empty")
        << "//server/books" << "" << "请输入共享文件夹名称！" << "//server/books" << "";
    // The C++ literal is the backslash form of the share path; it is kept whole as the server name
    // while the share box is trimmed to books.
    QTest::newRow("whole path is one server name")
        << "\\\\server\\books" << " books"
        << "服务器[\\\\server\\books]的共享文件夹[books]没有挂载到本机" << "\\\\server\\books" << "books";
    QTest::newRow("share box keeps its own name")
        << "//server/books" << "empty" << "服务器[//server/books]的共享文件夹[empty]没有挂载到本机"
        << "//server/books" << "empty";
}

// Typed with the keys and listed with a click: each box receives its own
// cleaned text, and a share path in the server box is one server name.
void TestZbsetNet::eachBoxIsCleanedOfItsOwnText()
{
    QFETCH(QString, server);
    QFETCH(QString, share);
    QFETCH(QString, message);
    QFETCH(QString, serverAfter);
    QFETCH(QString, shareAfter);
    // The dialog is shown and exposed so that key clicks and the mouse click reach real widgets.
    picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(picker.get(), TestWaitMs()));
    QTest::keyClicks(txt(0), server);
    QTest::keyClicks(txt(1), share);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    QTest::mouseClick(button(QStringLiteral("Cmd")), Qt::LeftButton);
    // Every expected message must have been raised, and no other message may appear.
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), message.isEmpty() ? 0 : 1);
    QCOMPARE(txt(0)->text(), serverAfter);
    QCOMPARE(txt(1)->text(), shareAfter);
    if (message.isEmpty()) {
        QCOMPARE(files()->count(), 2);
        QVERIFY(!txt(0)->isEnabled() && !txt(1)->isEnabled());
    } else {
        QCOMPARE(files()->count(), 0);
        QVERIFY(txt(0)->isEnabled() && txt(1)->isEnabled());
        QCOMPARE(button(QStringLiteral("Cmd"))->text(), QStringLiteral("列出共享文件夹内的帐套文件↓"));
    }
}

// The instructions: four numbered lines, each on its own, no empty line between.
void TestZbsetNet::instructionsAreFourLines()
{
    picker->show();
    auto* label = picker->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label && label->isVisible());
    // Splitting on line breaks must give exactly four pieces, which rules out blank lines and a
    // trailing line break.
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{
        QStringLiteral("1.请首先确认本机能够通过[网上邻居]访问服务器电脑。"),
        QStringLiteral("2.在服务器上建立一个完全共享的文件夹，如果需要向网络用户隐藏这个共享文件夹，您可以在命名共享文件夹名称时，"
                       "在共享名称尾部增加一个“$”符号。"),
        QStringLiteral("3.在上面栏目中输入服务器电脑名称及共享文件夹名称，点击[列出共享文件夹内帐套文件]按钮。"),
        QStringLiteral("4.待系统列出服务器上共享文件夹内的帐套文件后，选择您需要的帐套文件，点击下面的[确定]按钮即可。")}));
}

VX_REGISTER_TEST(TestZbsetNet)
#include "tst_zbsetnet.moc"
