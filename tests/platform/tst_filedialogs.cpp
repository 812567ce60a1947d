/*
 * Drives the program's Dialogs front end against Qt's non-native file dialog. Two tests go through
 * ShowFileDialogOf, which runs the given call and reports what the dialog showed: title, type
 * entries, current entry, name box and folder. entriesListTheirFiles instead installs QtDialogs,
 * finds the live dialog from a timer, picks a type entry and reads the listed files before
 * rejecting the dialog. Within one entry, patterns are separated by semicolons.
 */
#include "platform/Dialogs.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The program's file dialogs: the type list shows each description of the
// "description|patterns" pairs as written, one entry each, in order; an entry
// lists the files of its patterns; the name box shows an initial file name.
class TestFileDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typeListAndNameBox_data();
    void typeListAndNameBox();
    void entriesListTheirFiles_data();
    void entriesListTheirFiles();
    void saveOpensOnTheChosenEntry();
};

namespace {

// A failed QVERIFY returns only from touch; the test goes on and fails later at its list
// comparison.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// The file names the dialog lists in its folder, folders left out.
QStringList listedFiles(QFileDialog* dialog)
{
    // "listView" is the object name of the list in Qt's widget-based dialog. If it is not found,
    // the function returns an empty list.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view)
        return names;
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r) {
        const QModelIndex i = view->model()->index(r, 0, root);
        const QString name = i.data().toString();
        // Folder entries are told apart by checking the dialog's current directory, and the names
        // are sorted so the comparison ignores view order.
        if (!QFileInfo(dialog->directory().filePath(name)).isDir())
            names << name;
    }
    names.sort();
    return names;
}

}  // namespace

void TestFileDialogs::typeListAndNameBox_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("initial");  // relative to the test folder
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");  // relative to the test folder
    QTest::newRow("account sets, folder and *.vxs")
        << "Vorlix账套文件(*.vxs)|*.vxs|所有文件(*.*)|*.*" << "data/*.vxs"
        << QStringList{"Vorlix账套文件(*.vxs)", "所有文件(*.*)"} << "*.vxs" << "data";
    QTest::newRow("bare patterns as descriptions")
        << "*.jpg|*.jpg|*.bmp|*.bmp|*.gif|*.gif|*.*|*.*" << "data/"
        << QStringList{"*.jpg", "*.bmp", "*.gif", "*.*"} << "" << "data";
    QTest::newRow("one entry of three patterns")
        << "图片文件(*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp" << ""
        << QStringList{"图片文件(*.jpg;*.gif;*.bmp)"} << "" << "";
    QTest::newRow("workbook entry, four in order")
        << "Excel 工作簿(*.xls)|*.xls;*.xlsx|Excel CSV(*.csv)|*.csv|逗号分隔文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"
        << "*.xls"
        << QStringList{"Excel 工作簿(*.xls)", "Excel CSV(*.csv)", "逗号分隔文本文件(*.txt)", "所有文件(*.*)"} << "*.xls"
        << ".";
    QTest::newRow("proposed file name") << "*.vxs|*.vxs|*.*|*.*" << "data/备份-测试.vxs"
                                        << QStringList{"*.vxs", "*.*"} << "备份-测试.vxs" << "data";
}

void TestFileDialogs::typeListAndNameBox()
{
    QFETCH(QString, filter);
    QFETCH(QString, initial);
    QFETCH(QStringList, types);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
    // An empty initial value is passed as an empty QString, not as the test folder.
    const QString start = initial.isEmpty() ? QString() : dir.filePath(initial);
    const ShownFileDialog shown = ShowFileDialogOf([&] {
        // openFile returns an empty string because the dialog is dismissed without a choice.
        QCOMPARE(Dialogs().openFile(QStringLiteral("打开"), start, filter), QString());
    });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("打开"));
    QCOMPARE(shown.types, types);
    // On opening, the first entry is the current one.
    QCOMPARE(shown.currentType, types.value(0));
    QCOMPARE(shown.name, name);
    if (!folder.isEmpty())
        QCOMPARE(shown.folder, QDir::cleanPath(dir.filePath(folder)));
}

void TestFileDialogs::entriesListTheirFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("listed");
    const QString pictures = QStringLiteral("图片文件(*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp");
    const QString sets = QStringLiteral("Vorlix账套文件(*.vxs)|*.vxs|所有文件(*.*)|*.*");
    const QString books = QStringLiteral("Excel 工作簿(*.xls)|*.xls;*.xlsx|Excel CSV(*.csv)|*.csv|所有文件(*.*)|*.*");
    QTest::newRow("pictures: the three patterns") << pictures << 0 << QStringList{"a.jpg", "b.gif", "c.bmp"};
    QTest::newRow("sets") << sets << 0 << QStringList{"set.vxs"};
    // "*.*" lists every file, one without an extension too.
    QTest::newRow("all files") << sets << 1
                               << QStringList{"README", "a.jpg", "b.gif", "book.xls", "book.xlsx", "c.bmp",
                                              "d.png", "list.csv", "set.vxs"};
    QTest::newRow("workbooks keep .xlsx") << books << 0 << QStringList{"book.xls", "book.xlsx"};
}

void TestFileDialogs::entriesListTheirFiles()
{
    QFETCH(QString, filter);
    QFETCH(int, entry);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    for (const char* f : {"a.jpg", "b.gif", "c.bmp", "d.png", "set.vxs", "README", "book.xls", "book.xlsx", "list.csv"})
        touch(dir.filePath(QString::fromLatin1(f)));
    // InstallDialogs returns the sink it replaces, which is put back afterwards so later tests get
    // the previous dialogs.
    std::unique_ptr<DialogSink> previous = InstallDialogs(std::make_unique<QtDialogs>());
    QStringList seen;
    QTimer timer;
    // The timer polls every 20 ms until the modal file dialog is active, then stops itself.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setCurrentIndex(entry);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to make
        // the dialog apply the entry's patterns.
        emit types->activated(entry);
        // The file model updates in the background, so this retries. seen carries the result out,
        // because a failing QTRY inside the lambda returns only from the lambda.
        QTRY_COMPARE_WITH_TIMEOUT(listedFiles(dialog), listed, TestWaitMs());
        seen = listedFiles(dialog);
        // Rejecting ends the modal loop so openFile returns.
        dialog->reject();
    });
    timer.start(20);
    // The trailing slash makes the start path a folder with an empty name.
    Dialogs().openFile(QStringLiteral("打开"), dir.path() + QLatin1Char('/'), filter);
    InstallDialogs(std::move(previous));
    QCOMPARE(seen, listed);
}

// A save dialog opens on the entry asked for, with the proposed name.
void TestFileDialogs::saveOpensOnTheChosenEntry()
{
    QTemporaryDir dir;
    SaveFileChoice choice;
    // Index 1 asks for the second entry, the CSV one.
    choice.filterIndex = 1;
    const ShownFileDialog shown = ShowFileDialogOf([&] {
        Dialogs().saveFile(QStringLiteral("导出数据保存到..."), dir.filePath(QStringLiteral("库存.csv")),
                           QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx|Excel CSV(逗号分隔)(*.csv)|*.csv|图片文件(*.jpg)|*.jpg"),
                           choice);
    });
    QVERIFY(shown.shown);
    QCOMPARE(shown.types, (QStringList{"Excel 工作簿(*.xlsx)", "Excel CSV(逗号分隔)(*.csv)", "图片文件(*.jpg)"}));
    QCOMPARE(shown.currentType, QStringLiteral("Excel CSV(逗号分隔)(*.csv)"));
    QCOMPARE(shown.name, QStringLiteral("库存.csv"));
    // Expected as an absolute path, without a file name.
    QCOMPARE(shown.folder, QDir(dir.path()).absolutePath());
}

VX_REGISTER_TEST(TestFileDialogs)
#include "tst_filedialogs.moc"
