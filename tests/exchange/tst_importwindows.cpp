#include "ExchangeSupport.h"
#include "core/Posting.h"
#include "exchange/GridExportService.h"
#include "exchange/ImportRuns.h"
#include "exchange/ImportWindows.h"
#include "platform/Spreadsheet.h"
#include "support/Builders.h"
#include "support/FailingReads.h"
#include "support/Fixture.h"
#include "support/Openpyxl.h"
#include "support/Scripted.h"
#include "support/SheetFiles.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"
#include "widgets/DesignPlacement.h"

#include <QApplication>
#include <QPushButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Types the column letter into mapping row k.
void map(ImportForm& w, int k, const QString& letter)
{
    w.CmbCol[k]->setEditText(QString());
    QTest::keyClicks(w.CmbCol[k]->lineEdit(), letter);
}

// The import window of a kind: "goods", "units" (of the given kind) or the
// document lines' window, which writes into the stand-in document host.
std::unique_ptr<ImportForm> importWindow(App& app, const QString& kind, LineGridHost* host = nullptr,
                                         UnitKind units = UnitKind::Customer)
{
    if (kind == QLatin1String("goods"))
        return std::make_unique<FromExcelForm>(app);
    if (kind == QLatin1String("units"))
        return std::make_unique<A12ExcelForm>(app, units);
    return std::make_unique<DanExcelForm>(app, *host, LineImportLayout::standard());
}

// Mapping rows and the letters typed into them.
using ColumnMap = QList<QPair<int, QString>>;

// Shows `w` at 1000 x 700, opens `path` in it and types the mapping's letters.
void openMapped(ImportForm& w, const QString& path, const ColumnMap& mapping)
{
    w.resize(1000, 700);
    w.show();
    w.openSource(path);
    for (const auto& [k, letter] : mapping)
        map(w, k, letter);
}

int goodsCount(Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM TA4")).toInt(); }

// The goods list as the goods window shows it.
void loadGoodsList(Database& db, Grid& g)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT F1, F2, F3, F4, F5, F8, F7 FROM TA4 ORDER BY F1"));
    g.setCols(7);
    g.setHeaders({"编码", "名称", "类别", "单位", "规格", "数量", "成本价"});
    std::vector<QString> cells;
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            cells.push_back(c >= 5 ? QString::number(rs.value(r, c).toDouble()) : rs.text(r, c));
    g.load(rs.rowCount(), 7, std::move(cells));
}

}  // namespace

class TestImportWindows : public QObject {
    Q_OBJECT
private slots:
    void goodsFromOpenpyxlWorkbook();
    void goodsRunOnlyForTopAdministrator();
    void textSourceFillsGrid();
    void emptyTextFileIsOneEmptyRow_data();
    void emptyTextFileIsOneEmptyRow();
    void goodsCodeIsStoredAsWritten();
    void failedGoodsRunShowsTheCodesItTook_data();
    void failedGoodsRunShowsTheCodesItTook();
    void goodsColumnBeyondTheGridFailsAtItsRow_data();
    void goodsColumnBeyondTheGridFailsAtItsRow();
    void defaultCategoryIsStoredAsTyped();
    void workbookSourceGivesTheGridTheFocus();
    void enterAfterAColumnLetterOpensNoFile();
    void unreadableFilesEndQuietly_data();
    void unreadableFilesEndQuietly();
    void lineWindowHintAfterAnUnreadableFile();
    void sheetThatCannotBeRead();
    void partOfASourceBeforeItFails_data();
    void partOfASourceBeforeItFails();
    void frameOfTheGoodsAndUnitWindows_data();
    void frameOfTheGoodsAndUnitWindows();
    void coverCountsTheFrames_data();
    void coverCountsTheFrames();
    void failureAfterConfirmation_data();
    void failureAfterConfirmation();
    void unitWindowLaterRowWins();
    void unitWindowCancelAtARefusalKeepsTheProgressText();
    void unitCodeWrittenTwiceBeyondAsciiIsOneUnit_data();
    void unitCodeWrittenTwiceBeyondAsciiIsOneUnit();
    void openingBalanceChainPastWhatIsKeptIsRefused();
    void closingAsksWhileLoaded();
    void escDoesNothing_data();
    void escDoesNothing();
    void openDialogShowsTheTypesAndName_data();
    void openDialogShowsTheTypesAndName();
    void deleteRow();
    void openerShowsRowsBySettings();
    void supplierChoosersFollowTheAttribute_data();
    void supplierChoosersFollowTheAttribute();
    void unitWindow();
    void lineWindow();
    void lineWindowWithoutALineSaysWhatToCheck_data();
    void lineWindowWithoutALineSaysWhatToCheck();
    void hintsAndProgressOfATextSource();
    void hourglassOnlyWhileASheetIsRead_data();
    void hourglassOnlyWhileASheetIsRead();
    void roundTrip();
    void sheetColumnsShareTheGridsWidth_data();
    void sheetColumnsShareTheGridsWidth();
    void panelAndGridFollowTheWindow_data();
    void panelAndGridFollowTheWindow();
};

void TestImportWindows::goodsFromOpenpyxlWorkbook()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.xlsx"));
    RunOpenpyxl(QStringLiteral("wb = openpyxl.Workbook()\n"
                               "ws = wb.active\n"
                               "ws.title = '货品'\n"
                               "ws.append(['编码', '名称', '数量', '单价', '入库日期'])\n"
                               "ws.append(['0012', \"螺丝 'M3'\", 10, 2.5, datetime.datetime(2024, 5, 13)])\n"
                               "ws.append(['B7', '螺母', 4, 1, datetime.datetime(2024, 6, 1)])\n"
                               "wb.create_sheet('备用')\n"
                               "wb.save(sys.argv[1])\n"),
                {path});
    FreshAccountSet set;
    set.loginAs("001");
    FromExcelForm w(set.app());
    DialogScript dialogs;
    dialogs.openFile(path);
    w.CmdOpen->click();
    QCOMPARE(w.TxtTAB->count(), 2);
    QCOMPARE(w.TxtTAB->currentText(), QStringLiteral("货品"));
    QCOMPARE(dialogs.filters.value(0),
             QStringLiteral("Excel 工作簿(*.xls)|*.xls;*.xlsx|Excel CSV(*.csv)|*.csv|所有文件(*.*)|*.*"));
    QCOMPARE(w.Gd->rows(), 3);
    QCOMPARE(w.Gd->cols(), 6);
    QCOMPARE(w.Gd->textMatrix(0, 4), QStringLiteral("E"));
    QCOMPARE(w.Gd->textMatrix(1, 4), QStringLiteral("2024-05-13"));
    map(w, GCode, "A");
    map(w, GName, "b");  // typed small letters count as capitals
    map(w, GOpeningQty, "C");
    map(w, GCost, "D");
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(goodsCount(set.db()), 2);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = '0012'")).toString(), QStringLiteral("螺丝 'M3'"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT Fje FROM TA4 WHERE F1 = '0012'")).toDouble(), 25.0);
    QVERIFY(w.imported);
    QVERIFY(!w.loaded());
    // A second save without reading again is refused.
    msgs.expect(QStringLiteral("请选择Excel文件，选择工作表，读入数据"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
}

void TestImportWindows::goodsRunOnlyForTopAdministrator()
{
    FreshAccountSet set;
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '张三')"));
    set.loginAs("002");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, "G1,螺丝\r\n");
    FromExcelForm w(set.app());
    w.openSource(path);
    map(w, GCode, "A");
    MessageScript msgs;
    msgs.expect(QStringLiteral("本操作仅系统最高权限用户001可以执行！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    QCOMPARE(goodsCount(set.db()), 0);
    msgs.expect(QStringLiteral("您尚未完成Excel数据导入工作"), MB::OK);
    w.Menu_R->trigger();
}

void TestImportWindows::textSourceFillsGrid()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, "U1,甲,\r\n\r\nU3,,丙,x\r\n");
    A12ExcelForm w(set.app(), UnitKind::Customer);
    w.openSource(path);
    QCOMPARE(w.TxtTAB->currentText(), QStringLiteral("Excel CSV表"));
    QCOMPARE(w.Gd->rows(), 5);  // three lines, one empty row after them
    QCOMPARE(w.Gd->cols(), 4);
    QCOMPARE(w.Gd->textMatrix(0, 3), QStringLiteral("D"));
    QCOMPARE(w.Gd->textMatrix(3, 2), QStringLiteral("丙"));
    QCOMPARE(w.CmbCol[0]->count(), 4);
    w.clearGrid();
}

void TestImportWindows::emptyTextFileIsOneEmptyRow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("goods") << "goods";
    QTest::newRow("units") << "units";
}

// An empty text file is a source of no lines: one empty data row under the
// letter A, and the sheet box names the text source.
void TestImportWindows::emptyTextFileIsOneEmptyRow()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.csv"));
    writeBytes(path, QByteArray());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind);
    MessageScript msgs;
    openMapped(*w, path, {});
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->TxtFile->text(), path);
    QCOMPARE(w->TxtTAB->count(), 1);
    QCOMPARE(w->TxtTAB->currentText(), QStringLiteral("Excel CSV表"));
    QCOMPARE(w->Gd->rows(), 2);
    QCOMPARE(w->Gd->cols(), 1);
    QCOMPARE(w->Gd->textMatrix(0, 0), QStringLiteral("A"));
    QCOMPARE(w->Gd->textMatrix(1, 0), QString());
    QCOMPARE(w->CmbCol[0]->count(), 1);
    w->clearGrid();
}

// The goods code is taken as written, blanks too; only "#" is read as "井".
void TestImportWindows::goodsCodeIsStoredAsWritten()
{
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, " ab#1 ,,x\r\n");
    FromExcelForm w(set.app());
    openMapped(w, path, {{GCode, "A"}, {GName, "B"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(goodsCount(set.db()), 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 FROM TA4")).toString(), QStringLiteral(" AB井1 "));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA4")).toString(), QStringLiteral(" ab井1 "));
}

void TestImportWindows::failedGoodsRunShowsTheCodesItTook_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("shown");  // the code cells after the failure
    QTest::newRow("second row fails")
        << QByteArray("ab#1,5\r\nc#2,x\r\nd#3,1\r\n") << QStringList{"ab井1", "c井2", "d#3", ""};
    QTest::newRow("first row fails")
        << QByteArray("ab#1,x\r\nc#2,1\r\n") << QStringList{"ab井1", "c#2", ""};
    QTest::newRow("last row fails")
        << QByteArray("ab#1,5\r\n#,x\r\n") << QStringList{"ab井1", "井", ""};
}

// A run that fails leaves its rows in the grid: each code it came to, up to the failing
// row, shows "#" as "井", as the run took it; the rows after it stay as read.
void TestImportWindows::failedGoodsRunShowsTheCodesItTook()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, shown);
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, csv);
    FromExcelForm w(set.app());
    openMapped(w, path, {{GCode, "A"}, {GOpeningQty, "B"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("导入数据失败！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(goodsCount(set.db()), 0);
    QVERIFY(!w.imported);
    QCOMPARE(w.Gd->rows(), int(shown.size()) + 1);
    for (int r = 1; r < w.Gd->rows(); ++r)
        QCOMPARE(w.Gd->textMatrix(r, 0), shown.at(r - 1));
    w.clearGrid();
}

void TestImportWindows::goodsColumnBeyondTheGridFailsAtItsRow_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<ColumnMap>("mapping");
    QTest::addColumn<QStringList>("questions");  // supplier questions asked before the failure
    QTest::addColumn<QString>("reason");         // the row and reason under the failure sentence
    QTest::addColumn<QStringList>("shown");      // the code cells after the failure
    const QString beyond = QStringLiteral("[%1]指定的列[%2]在读入的数据中不存在，请重新指定！");
    QTest::newRow("name: the first row")
        << QByteArray("ab#1,螺丝\r\nc#2,螺母\r\n") << ColumnMap{{GCode, "A"}, {GName, "Q"}} << QStringList()
        << "第 1 行：" + beyond.arg("货品名称", "Q") << QStringList{"ab井1", "c#2", ""};
    QTest::newRow("code: before the code is taken")
        << QByteArray("ab#1,螺丝\r\n") << ColumnMap{{GCode, "Q"}, {GName, "A"}} << QStringList()
        << "第 1 行：" + beyond.arg("货品编码", "Q") << QStringList{"ab#1", ""};
    QTest::newRow("no letter")
        << QByteArray("ab#1,螺丝\r\n") << ColumnMap{{GCode, "A"}, {GUnit, "1"}} << QStringList()
        << "第 1 行：" + beyond.arg("单位", "1") << QStringList{"ab井1", ""};
    QTest::newRow("a row without a code reads no further")
        << QByteArray(",螺丝\r\nab#1,螺母\r\n") << ColumnMap{{GCode, "A"}, {GName, "Q"}} << QStringList()
        << "第 2 行：" + beyond.arg("货品名称", "Q") << QStringList{"", "ab井1", ""};
    QTest::newRow("a new goods' own field: a known goods reads on")
        << QByteArray("OLD,新名\r\nn#2,螺母\r\nz#3,垫片\r\n") << ColumnMap{{GCode, "A"}, {GName, "B"}, {GCost, "Q"}}
        << QStringList() << "第 2 行：" + beyond.arg("成本单价", "Q") << QStringList{"OLD", "n井2", "z#3", ""};
    QTest::newRow("category code: only when the name finds no category")
        << QByteArray("G1,五金\r\nG#2,木材\r\n") << ColumnMap{{GCode, "A"}, {GCategoryName, "B"}, {GCategoryCode, "Q,2"}}
        << QStringList() << "第 2 行：" + beyond.arg("类别编码", "Q,2") << QStringList{"G1", "G井2", ""};
    QTest::newRow("remark: every letter")
        << QByteArray("G#1,红\r\n") << ColumnMap{{GCode, "A"}, {GRemark, "BQ"}} << QStringList()
        << "第 1 行：" + beyond.arg("备注信息", "BQ") << QStringList{"G井1", ""};
    QTest::newRow("stock limit: after the row's supplier question")
        << QByteArray("G1,S9\r\nG2,S8\r\n") << ColumnMap{{GCode, "A"}, {GSupplierCode, "B"}, {GMaxStock, "Q"}}
        << QStringList{"系统内不存在[S9]"} << "第 1 行：" + beyond.arg("最高库存", "Q") << QStringList{"G1", "G2", ""};
    QTest::newRow("cost: before the row's supplier question")
        << QByteArray("G1,S9\r\n") << ColumnMap{{GCode, "A"}, {GSupplierCode, "B"}, {GCost, "Q"}} << QStringList()
        << "第 1 行：" + beyond.arg("成本单价", "Q") << QStringList{"G1", ""};
    QTest::newRow("amount without the quantity: after the row's category and name")
        << QByteArray("G#1,螺丝,5\r\n") << ColumnMap{{GCode, "A"}, {GName, "Q"}, {GAmount, "C"}} << QStringList()
        << "第 1 行：" + beyond.arg("货品名称", "Q") << QStringList{"G井1", ""};
}

// A mapping letter beyond the grid (or no letter) fails the goods run at the
// first row and field that read it, in the order a row is read: the rows
// before it and that row's code have been taken ("#" as "井" in the grid), the
// supplier questions the run came to have been asked, the failure names the
// row, and nothing is stored.
void TestImportWindows::goodsColumnBeyondTheGridFailsAtItsRow()
{
    QFETCH(QByteArray, csv);
    QFETCH(ColumnMap, mapping);
    QFETCH(QStringList, questions);
    QFETCH(QString, reason);
    QFETCH(QStringList, shown);
    FreshAccountSet set;
    set.loginAs("001");
    GoodsSpec old{QStringLiteral("OLD"), QStringLiteral("旧")};
    AddGoods(set.db(), old);
    set.db().execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('K05', '五金')"));
    auto count = [&set](const char* table) {
        return set.db().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    };
    const int categories = count("TA3");
    const int units = count("TA1");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, csv);
    FromExcelForm w(set.app());
    w.showRow(GSupplierCode, true);
    w.showRow(GSupplierName, true);
    openMapped(w, path, mapping);
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes);
    for (const QString& q : questions)
        msgs.expect(q, MB::Yes);
    msgs.expect(QStringLiteral("导入数据失败！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text,
             QStringLiteral("导入数据失败！可能是外部Excel文件格式不正确，或您的设置有误！") + QChar(13) + reason);
    QCOMPARE(count("TA4"), 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = 'OLD'")).toString(), QStringLiteral("旧"));
    QCOMPARE(count("TA3"), categories);
    QCOMPARE(count("TA1"), units);
    QVERIFY(!w.imported);
    QCOMPARE(w.Gd->rows(), int(shown.size()) + 1);
    for (int r = 1; r < w.Gd->rows(); ++r)
        QCOMPARE(w.Gd->textMatrix(r, 0), shown.at(r - 1));
    w.clearGrid();
}

// Rows without a category go under the default category exactly as typed in
// its boxes; only blank defaults are refused.
void TestImportWindows::defaultCategoryIsStoredAsTyped()
{
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, "G1,x\r\n");
    FromExcelForm w(set.app());
    openMapped(w, path, {{GCode, "A"}, {GName, "B"}});
    w.txtLB0->setText(QStringLiteral(" K9 "));
    w.txtLB1->setText(QStringLiteral(" 杂项 "));
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TA4 WHERE F1 = 'G1'")).toString(), QStringLiteral(" K9 "));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = ' K9 '")).toString(), QStringLiteral(" 杂项 "));
}

// A workbook's first sheet is read as soon as the file is chosen, and the
// grid takes the keyboard, as when a sheet is picked from the list.
void TestImportWindows::workbookSourceGivesTheGridTheFocus()
{
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.xlsx"));
    {
        XlsxWriter book(path, QStringLiteral("单位"));
        book.text(0, 0, QStringLiteral("编码"));
        book.text(1, 0, QStringLiteral("U1"));
        book.text(2, 0, QStringLiteral("U2"));
        book.finish();
    }
    A12ExcelForm w(set.app(), UnitKind::Supplier);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    w.CmdOpen->setFocus();
    DialogScript dialogs;
    dialogs.openFile(path);
    w.CmdOpen->click();
    QCOMPARE(w.TxtTAB->currentText(), QStringLiteral("单位"));
    QCOMPARE(w.Gd->textMatrix(2, 0), QStringLiteral("U2"));
    QTRY_VERIFY_WITH_TIMEOUT(w.Gd->hasFocus(), TestWaitMs());
    w.clearGrid();
}

void TestImportWindows::enterAfterAColumnLetterOpensNoFile()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, "U1,甲,\r\nU2,乙,\r\n");
    A12ExcelForm w(set.app(), UnitKind::Customer);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, TestWaitMs()));
    w.openSource(path);
    DialogScript dialogs;  // no file dialog is expected
    for (int k : {0, 1}) {
        map(w, k, k == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        w.CmbCol[k]->lineEdit()->setFocus();
        QTest::keyClick(w.CmbCol[k]->lineEdit(), Qt::Key_Return);
        QTest::keyClick(w.CmbCol[k], Qt::Key_Enter);
    }
    // A letter beyond the grid is taken as typed, not added to the column letters.
    const int letters = w.CmbCol[2]->count();
    map(w, 2, QStringLiteral("F"));
    QTest::keyClick(w.CmbCol[2]->lineEdit(), Qt::Key_Return);
    QCOMPARE(w.CmbCol[2]->count(), letters);
    QCOMPARE(w.CmbCol[2]->currentText(), QStringLiteral("F"));
    QCoreApplication::processEvents();
    QVERIFY2(dialogs.titles.isEmpty(), qPrintable(dialogs.titles.join(QLatin1Char('|'))));
    QCOMPARE(w.Gd->textMatrix(1, 0), QStringLiteral("U1"));
    w.clearGrid();
}

void TestImportWindows::unreadableFilesEndQuietly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("textSource");
    QTest::newRow("empty") << "e.xlsx" << QByteArray() << false;
    QTest::newRow("renamed text as workbook") << "r.xlsx" << QByteArray("G1,螺丝\n") << false;
    QTest::newRow("txt in the goods import") << "t.txt" << QByteArray("G1,螺丝\n") << false;
    QTest::newRow("truncated zip") << "z.xlsx" << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) << false;
    QTest::newRow("binary csv") << "b.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << true;
    QTest::newRow("wrong encoding") << "w.csv" << QByteArray("G1,\x80\xFF\xFE\n") << true;
    QTest::newRow("huge row") << "h.csv" << QByteArray(20000, ',') << true;
}

// A chosen file that cannot be read ends the action without a message: the
// path stands in its box, no sheet is listed and nothing is written. A
// workbook leaves the grid with the file read before; a text file has
// emptied it before it failed, so no rows of the other file stay under the
// new path.
void TestImportWindows::unreadableFilesEndQuietly()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, textSource);
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    writeBytes(good, "G1,螺丝\r\n");
    const QString path = dir.filePath(name);
    writeBytes(path, bytes);
    FromExcelForm w(set.app());
    w.resize(1000, 700);
    w.show();
    w.openSource(good);
    MessageScript msgs;
    msgs.allowAny();
    DialogScript dialogs;
    dialogs.openFile(path);
    w.CmdOpen->click();
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.TxtFile->text(), path);
    QCOMPARE(w.TxtTAB->count(), 0);
    QCOMPARE(w.Gd->textMatrix(1, 0), textSource ? QString() : QStringLiteral("G1"));
    QCOMPARE(w.Gd->textMatrix(0, 0), textSource ? QString() : QStringLiteral("A"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(goodsCount(set.db()), 0);
    if (!textSource) {
        w.clearGrid();
        return;
    }
    // Nothing is loaded any more: the window closes without its question.
    w.Menu_R->trigger();
    QCOMPARE(msgs.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), TestWaitMs());
}

// The line window still asks for the mapping after a file it could not read.
void TestImportWindows::lineWindowHintAfterAnUnreadableFile()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xls"));
    writeBytes(path, "G1,3\n");
    StandInHost host(set.db());
    DanExcelForm w(set.app(), host, LineImportLayout::standard());
    MessageScript msgs;
    msgs.allowAny();
    w.openSource(path);
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w.TxtTAB->count(), 0);
    QCOMPARE(w.Stb1->text(), QStringLiteral("请指定") + w.Lab[0]->text() + QStringLiteral("等分别对应哪一列数据"));
}

// A sheet that cannot be read: the panel asks for the sheet's name and the
// reader's words show in an information box titled with the program's name.
void TestImportWindows::sheetThatCannotBeRead()
{
    FreshAccountSet set;
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.xlsx"));
    {
        XlsxWriter book(path, QStringLiteral("单位"));
        book.text(0, 0, QStringLiteral("编码"));
        book.text(1, 0, QStringLiteral("U1"));
        book.finish();
    }
    A12ExcelForm w(set.app(), UnitKind::Supplier);
    w.resize(1000, 700);
    w.show();
    w.openSource(path);
    QVERIFY(w.loaded());
    w.TxtTAB->addItem(QStringLiteral("没有这张表"));
    w.TxtTAB->setCurrentIndex(1);
    MessageScript msgs;
    msgs.expect(QString());
    w.Cmdrst->click();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().buttons(), int(MB::OKOnly));
    QCOMPARE(msgs.last().title, set.app().AppTitle);
    // The pointer is normal again before the message shows.
    QCOMPARE(msgs.last().pointer, Qt::ArrowCursor);
    QCOMPARE(frame.statusText(4), QStringLiteral("请检查工作表名称，重新读入数据"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(w.Gd->textMatrix(1, 0), QStringLiteral("U1"));
    w.clearGrid();
}

void TestImportWindows::partOfASourceBeforeItFails_data()
{
    const QByteArray sheet = InlineRow(1, {"编码", "名称"}) + InlineRow(2, {"G1", "螺丝"}) + InlineRow(3, {"G2", "螺母"}) +
                             InlineRow(4, {"G3", "垫片"});
    const QByteArray text = "G1,螺丝\r\nG2,螺母\r\nG3,垫片\r\n";
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // the text file, or the sheet's <sheetData> body
    // Text: reads fail from this byte on; workbook: the sheet's XML ends here;
    // -1: the workbook is stored whole but its sheet's checksum fails ("G3" became "G9").
    QTest::addColumn<int>("cut");
    QTest::addColumn<QStringList>("columnA");  // grid rows 1, 2, ... after the failure
    QTest::addColumn<int>("gridRows");
    QTest::newRow("goods, text cut inside its third line")
        << "goods" << "t.csv" << text << int(text.indexOf("G3")) + 1 << QStringList{"G1", "G2", ""} << 1000;
    QTest::newRow("lines, .txt cut inside its third line")
        << "lines" << "t.txt" << text << int(text.indexOf("G3")) + 1 << QStringList{"G1", "G2", ""} << 1000;
    QTest::newRow("units, text cut in its first line") << "units" << "t.csv" << text << 3 << QStringList{""} << 1000;
    QTest::newRow("goods, sheet cut inside a row")
        << "goods" << "s.xlsx" << sheet << int(sheet.indexOf("G2")) << QStringList{"G1"} << 2;
    QTest::newRow("units, sheet whose checksum fails")
        << "units" << "s.xlsx" << sheet << -1 << QStringList{"G1", "G2", "G9"} << 4;
    QTest::newRow("goods, sheet cut in its first data row")
        << "goods" << "s.xlsx" << sheet << int(sheet.indexOf("G1")) << QStringList{"X1", ""} << 3;
}

// A source that fails part way leaves the rows read before the failure in the
// grid. A text file ends quietly: its lines stand where they were read, under
// no letters, so nothing is loaded. A sheet writes its rows as a whole sheet
// would, then the status names the failure, the pointer is normal and the
// message tells it; a sheet that failed before its first data row leaves the
// grid with the source read before.
void TestImportWindows::partOfASourceBeforeItFails()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, cut);
    QFETCH(QStringList, columnA);
    QFETCH(int, gridRows);
    FreshAccountSet set;
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.csv"));
    writeBytes(before, "X1,旧\r\n");
    const QString path = dir.filePath(name);
    const bool textSource = !name.endsWith(QLatin1String(".xlsx"));
    if (textSource) {
        writeBytes(path, content);
    } else if (cut >= 0) {
        WriteXlsxWithSheetCutOff(path, content, cut);
    } else {
        WriteXlsxWithBadChecksum(path, content, "G3", "G9");
    }
    StandInHost host(set.db());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind, &host);
    const auto empty = qScopeGuard([&w] { w->clearGrid(); });
    w->resize(1000, 700);
    w->show();
    w->openSource(before);
    QVERIFY(w->loaded());

    MessageScript msgs;
    if (!textSource)
        msgs.expect(QStringLiteral("已经损坏"));
    {
        std::optional<FailingReads> failing;
        if (textSource)
            failing.emplace(path, cut);
        w->openSource(path);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w->TxtFile->text(), path);
    QCOMPARE(w->Gd->rows(), gridRows);
    for (int r = 0; r < columnA.size(); ++r)
        QCOMPARE(w->Gd->textMatrix(r + 1, 0), columnA[r]);
    QVERIFY(!QApplication::overrideCursor());
    if (textSource) {
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(w->TxtTAB->count(), 0);
        QCOMPARE(w->Gd->cols(), 20);
        QVERIFY(!w->loaded());
        return;
    }
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().buttons(), int(MB::OKOnly));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().title, set.app().AppTitle);
    QCOMPARE(msgs.last().pointer, Qt::ArrowCursor);
    QCOMPARE(frame.statusText(4), QStringLiteral("请检查工作表名称，重新读入数据"));
    QCOMPARE(w->TxtTAB->currentText(), QStringLiteral("S"));
    QCOMPARE(w->Gd->textMatrix(0, 0), QStringLiteral("A"));
    QCOMPARE(w->CmbCol[0]->count(), w->Gd->cols());
}

void TestImportWindows::frameOfTheGoodsAndUnitWindows_data()
{
    QTest::addColumn<bool>("units");
    QTest::newRow("goods") << false;
    QTest::newRow("units") << true;
}

// The goods and unit windows cover the main window but its lowest 500 twips,
// from the top left corner; they carry the picture, and help shows its one
// message even when no help viewer can start.
void TestImportWindows::frameOfTheGoodsAndUnitWindows()
{
    QFETCH(bool, units);
    struct ShownFrame : StatusFrame {
        QWidget window;
        QWidget* widget() override { return &window; }
    } frame;
    frame.window.resize(1200, 800);
    FreshAccountSet set;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    QTemporaryDir folder;
    set.app().AppFolder = folder.path() + QLatin1Char('/');
    std::unique_ptr<ImportForm> w =
        importWindow(set.app(), units ? QStringLiteral("units") : QStringLiteral("goods"), nullptr, UnitKind::Supplier);
    w->show();
    QCOMPARE(w->pos(), QPoint(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().size(), QSize(1200, 800 - 33), TestWaitMs());
    auto* picture = w->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(picture);
    QVERIFY(picture->isVisible());
    QVERIFY(!picture->pixmap().isNull());
    MessageScript msgs;
    msgs.allowAny();
    w->Menu_help->trigger();
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("打开帮助文件后，在左侧选择[从Excel文件中导入货品基础数据]。"));
    QCOMPARE(msgs.last().icon(), MB::Information);
}

void TestImportWindows::coverCountsTheFrames_data()
{
    frameOfTheGoodsAndUnitWindows_data();
}

// The outer size, title bar and borders included, is the main window's outer
// width and its outer height less 500 twips, from the first show: on an X
// server a window manager frames the import window after it was shown; the
// panel and the grid follow the outer size then.
void TestImportWindows::coverCountsTheFrames()
{
    QFETCH(bool, units);
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    {
        struct ShownFrame : StatusFrame {
            QWidget window;
            QWidget* widget() override { return &window; }
        } frame;
        // The stand-in main window is not shown: its outer size is its size.
        frame.window.resize(1000, 700);
        FreshAccountSet set;
        set.app().MainWindow = &frame;
        const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
        std::unique_ptr<ImportForm> w =
            importWindow(set.app(), units ? QStringLiteral("units") : QStringLiteral("goods"), nullptr, UnitKind::Supplier);
        w->show();
        // A window manager on a busy machine frames the window late: the
        // waits are long, what is waited for stays the same.
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
        if (manager)
            QTRY_VERIFY_WITH_TIMEOUT(w->frameGeometry() != w->geometry(), TestWaitMs());
        const QSize main = frame.window.frameGeometry().size();
        const QSize outer(main.width(), qRound(main.height() - 500 / 15.0));
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().size(), outer, TestWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(w->Frm->width(), Px(Twips(outer.width()) - 100), TestWaitMs());
        QCOMPARE(w->Gd->width(), Px(Twips(outer.width()) - 200));
        QCOMPARE(w->Gd->height(), Px(Twips(outer.height()) - Twips(w->Frm->height()) - 700));
    }
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestImportWindows");
}

void TestImportWindows::failureAfterConfirmation_data()
{
    QTest::addColumn<bool>("units");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<ColumnMap>("mapping");
    QTest::addColumn<QString>("detail");  // the line under the failure sentence
    QTest::newRow("goods: a letter beyond the read columns")
        << false << QByteArray("G1,螺丝\r\n") << ColumnMap{{GCode, "A"}, {GName, "Q"}}
        << "第 1 行：[货品名称]指定的列[Q]在读入的数据中不存在，请重新指定！";
    QTest::newRow("goods: an amount without a quantity")
        << false << QByteArray(",空\r\nG1,螺丝,250\r\n")
        << ColumnMap{{GCode, "A"}, {GName, "B"}, {GAmount, "C"}}
        << "第 2 行：指定了[金额]列时必须同时指定[年初存量]列，金额要按数量折算成本单价。";
    QTest::newRow("goods: a code too long")
        << false << QByteArray("G1,螺丝\r\n" + QByteArray(51, 'C') + ",长\r\n")
        << ColumnMap{{GCode, "A"}, {GName, "B"}} << "第 2 行：编码太长（51个字符），最多只能有50个字符！";
    QTest::newRow("units: a letter beyond the read columns")
        << true << QByteArray("U1,甲\r\n") << ColumnMap{{UCode, "A"}, {UPhone, "K"}}
        << "[电话]指定的列[K]在读入的数据中不存在，请重新指定！";
}

// Any failure of a run shows up after the confirmation, as one sentence with
// the row and reason on the line below; nothing is written and the grid keeps
// its rows.
void TestImportWindows::failureAfterConfirmation()
{
    QFETCH(bool, units);
    QFETCH(QByteArray, csv);
    QFETCH(ColumnMap, mapping);
    QFETCH(QString, detail);
    FreshAccountSet set;
    set.loginAs("001");
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    writeBytes(path, csv);
    const int unitsBefore = set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt();
    std::unique_ptr<ImportForm> w =
        importWindow(set.app(), units ? QStringLiteral("units") : QStringLiteral("goods"), nullptr, UnitKind::Supplier);
    openMapped(*w, path, mapping);
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("导入数据失败！"));
    w->Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, QStringLiteral("导入数据失败！可能是外部Excel文件格式不正确，或您的设置有误！") + QChar(13) + detail);
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(frame.statusText(4), QStringLiteral("导入失败，请检查Excel文件格式及相关设置"));
    QCOMPARE(goodsCount(set.db()), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt(), unitsBefore);
    QVERIFY(w->loaded());
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    w->clearGrid();
}

// The same unit code twice in one file: the first row adds the unit, the
// later row's values overwrite it.
void TestImportWindows::unitWindowLaterRowWins()
{
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, "K1,客户一,旧地址,,5\r\nK2,客户二,,,\r\nk1,客户甲,新地址,,7\r\n");
    A12ExcelForm w(set.app(), UnitKind::Customer);
    openMapped(w, path, {{UCode, "A"}, {UName, "B"}, {UAddress, "C"}, {UOpening, "E"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！如果已经存在编码相同的档案"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE F1 IN ('K1', 'K2')")).toInt(), 2);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 || '|' || F2 || '|' || F3 || '|' || LB FROM TA1 WHERE upper(F1) = 'K1'"))
                 .toString(),
             QStringLiteral("K1|客户甲|新地址|1"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT NK FROM TA1 WHERE F1 = 'K1'")).toDouble(), 7.0);
    QVERIFY(!w.loaded());
}

// Cancel at a code of another kind's unit ends the run: nothing more is
// said, panel 4 keeps the run's progress text and the rows stay to be mended.
void TestImportWindows::unitWindowCancelAtARefusalKeepsTheProgressText()
{
    FreshAccountSet set;
    set.loginAs("001");
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    AddUnit(set.db(), {QStringLiteral("S9"), QStringLiteral("供应商"), UnitKind::Supplier});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, "K1,客户一\r\nS9,客户二\r\n");
    A12ExcelForm w(set.app(), UnitKind::Customer);
    openMapped(w, path, {{UCode, "A"}, {UName, "B"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！如果已经存在编码相同的档案"), MB::Yes)
        .expect(QStringLiteral("第 2 行中的[S9]在系统中已经做为供应商编码！"), MB::Cancel);
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(frame.statusText(4), QStringLiteral("正在把数据保存到系统中……"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(w.loaded());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1 WHERE F1 = 'K1'")).toInt(), 0);
    w.clearGrid();
}

void TestImportWindows::unitCodeWrittenTwiceBeyondAsciiIsOneUnit_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("stored");
    QTest::newRow("full-width twice") << "ａ９０１" << "ａ９０１" << "Ａ９０１";
    QTest::newRow("full-width, then its capitals") << "ａ９０１" << "Ａ９０１" << "Ａ９０１";
    QTest::newRow("accented twice") << "é901" << "é901" << "É901";
    QTest::newRow("ASCII in two cases") << "k901" << "K901" << "K901";
}

// The later row of a code changes the unit its first row added, whatever
// letters the code is written in: never two units of one code.
void TestImportWindows::unitCodeWrittenTwiceBeyondAsciiIsOneUnit()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, stored);
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, (first + QStringLiteral(",客户一,旧地址\r\n") + second + QStringLiteral(",客户甲,新地址\r\n")).toUtf8());
    const int before = set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt();
    A12ExcelForm w(set.app(), UnitKind::Customer);
    openMapped(w, path, {{UCode, "A"}, {UName, "B"}, {UAddress, "C"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt(), before + 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 || '|' || F2 || '|' || F3 FROM TA1 WHERE F2 = '客户甲'")).toString(),
             stored + QStringLiteral("|客户甲|新地址"));
}

// An opening balance that would carry the unit's balance chain past 1E+15
// is refused with its row, and nothing of the file is stored.
void TestImportWindows::openingBalanceChainPastWhatIsKeptIsRefused()
{
    FreshAccountSet set;
    set.loginAs("001");
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    AddUnit(set.db(), {.code = "S1", .name = "供应", .kind = UnitKind::Supplier, .opening = 100});
    AddDocument(set.db(), {.number = "RK1", .unit = "S1", .lines = {{.goods = "G", .qty = 1, .price = 50}}});
    set.db().execute(QStringLiteral("UPDATE TB1 SET F6 = '001', SRT = 'S202405130001', YF = 5E14, FK = 0"));
    RepostUnitBalance(set.db(), QStringLiteral("0"), QStringLiteral("S1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    // Row 1 alone is stored in full; row 2's chain reaches 5E14 + 6E14.
    writeBytes(path, "N1,新供应,1\r\ns1,供应乙,600000000000000\r\n");
    const int before = set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt();
    A12ExcelForm w(set.app(), UnitKind::Supplier);
    openMapped(w, path, {{UCode, "A"}, {UName, "B"}, {UOpening, "C"}});
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("导入数据失败！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, QStringLiteral("导入数据失败！可能是外部Excel文件格式不正确，或您的设置有误！") + QChar(13) +
                                   QStringLiteral("第 2 行：往来单位[S1.供应乙]在单据 RK1 之后的往来余额[1.1E+15]数值太大，不能超过15位整数！"));
    QCOMPARE(frame.statusText(4), QStringLiteral("导入失败，请检查Excel文件格式及相关设置"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TA1")).toInt(), before);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 || '|' || NK FROM TA1 WHERE F1 = 'S1'")).toString(),
             QStringLiteral("供应|100.0"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT QM FROM TB1")).toDouble(), 5E14 + 100);
    QVERIFY(w.loaded());
    w.clearGrid();
}

void TestImportWindows::closingAsksWhileLoaded()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, "G1\r\n");
    FromExcelForm w(set.app());
    w.show();
    w.openSource(path);
    MessageScript msgs;
    msgs.expect(QStringLiteral("确定要退出吗？"), MB::Cancel);
    w.Menu_R->trigger();
    QVERIFY(w.isVisible());
    QCOMPARE(msgs.last().style & MB::DefaultButton2, MB::DefaultButton2);
    w.clearGrid();
    w.Menu_R->trigger();  // nothing loaded: closes without asking
    QVERIFY(!w.isVisible());
}

void TestImportWindows::escDoesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    for (const char* kind : {"goods", "units", "lines"}) {
        QTest::addRow("%s, nothing read", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, a file read", kind) << QString::fromLatin1(kind) << true;
    }
}

// The import windows close by "&R.返回" or the close box: Esc neither closes
// them nor asks the closing question, and the rows read stay.
void TestImportWindows::escDoesNothing()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, "G1,3\r\n");
    StandInHost host(set.db());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind, &host);
    w->resize(1000, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    if (loaded)
        w->openSource(path);
    MessageScript msgs;  // the closing question would fail here
    for (QWidget* control : {static_cast<QWidget*>(w->TxtFile), static_cast<QWidget*>(w->Gd),
                             static_cast<QWidget*>(w->CmbCol[0]->lineEdit())}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
    }
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->loaded(), loaded);
    if (loaded)
        QCOMPARE(w->Gd->textMatrix(1, 0), QStringLiteral("G1"));
    w->clearGrid();
    w->Menu_R->trigger();
    QVERIFY(!w->isVisible());
}

void TestImportWindows::openDialogShowsTheTypesAndName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("types");
    const QString book = QStringLiteral("Excel 工作簿(*.xls)");
    const QString csv = QStringLiteral("Excel CSV(*.csv)");
    const QString all = QStringLiteral("所有文件(*.*)");
    QTest::newRow("goods") << "goods" << "请选择货品列表文件" << QStringList{book, csv, all};
    QTest::newRow("units") << "units" << "请选择Excel文件" << QStringList{book, csv, all};
    QTest::newRow("lines") << "lines" << "请选择Excel文件"
                           << QStringList{book, csv, QStringLiteral("逗号分隔文本文件(*.txt)"), all};
}

// The open dialog: its entries as written, in order, and "*.xls" in the name
// box, in the program's folder. Cancelling changes nothing.
void TestImportWindows::openDialogShowsTheTypesAndName()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, types);
    FreshAccountSet set;
    QTemporaryDir folder;
    set.app().AppFolder = folder.path() + QLatin1Char('/');
    StandInHost host(set.db());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind, &host);
    w->resize(1000, 700);
    w->show();
    MessageScript msgs;
    const ShownFileDialog shown = ShowFileDialogOf([&] { w->CmdOpen->click(); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.types, types);
    QCOMPARE(shown.currentType, types.first());
    QCOMPARE(shown.name, QStringLiteral("*.xls"));
    QCOMPARE(shown.folder, QDir::cleanPath(folder.path()));
    QCOMPARE(w->TxtFile->text(), QString());
    QVERIFY(!w->loaded());
    QCOMPARE(msgs.count(), 0);
}

void TestImportWindows::deleteRow()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    writeBytes(path, "标题\r\nG1\r\n");
    FromExcelForm w(set.app());
    w.openSource(path);
    w.Gd->setRow(1);
    MessageScript msgs;
    msgs.expect(QStringLiteral("确实要删除选中的数据吗？"), MB::Yes);
    w.Menu_del->trigger();
    QCOMPARE(w.Gd->rows(), 3);
    QCOMPARE(w.Gd->textMatrix(1, 0), QStringLiteral("G1"));
    w.clearGrid();
}

void TestImportWindows::openerShowsRowsBySettings()
{
    FreshAccountSet set;
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID IN (92, 7714, 7715)"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (92, 1, '零件'), (7714, 0, '产地'), (7715, 1, '')"));
    set.app().InboundRefPrice = 1;
    set.app().CostPlusFeePrice = 1;
    set.app().Menus.add(QString(), QStringLiteral("Menu_AA0"), QStringLiteral("供应商资料"));
    bool checked = false;
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<FromExcelForm*>(w);
        QVERIFY(form);
        QCOMPARE(form->FCPLJ, 1);
        QCOMPARE(form->Lab[15]->text(), QStringLiteral("产地:"));
        for (int k : {13, 14, 15, 16, 17})
            QVERIFY2(!form->CmbCol[k]->isHidden(), qPrintable(QString::number(k)));
        QCOMPARE(form->windowTitle(), QStringLiteral("从EXCEL文件导入货品资料"));
        checked = true;
        form->reject();
    });
    QVERIFY(!FromExcel(set.app(), set.app().ProductTerm));
    QVERIFY(checked);
}

void TestImportWindows::supplierChoosersFollowTheAttribute_data()
{
    QTest::addColumn<bool>("attribute");
    QTest::newRow("after the attribute") << true;
    QTest::newRow("in the attribute's place") << false;
}

// The supplier's code and name choosers follow the attribute's chooser in its
// line, or stand in its place when there is none: each label 60 twips after
// the chooser before it, each chooser overlapping its label's end by 90 twips.
void TestImportWindows::supplierChoosersFollowTheAttribute()
{
    QFETCH(bool, attribute);
    FreshAccountSet set;
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID IN (7714, 7715)"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (7714, 0, ?), (7715, 1, '')"),
                     {attribute ? QStringLiteral("产地") : QString()});
    set.app().InboundRefPrice = 1;
    set.app().Menus.add(QString(), QStringLiteral("Menu_AA0"), QStringLiteral("供应商资料"));
    // Places read while the window shows, compared once it is closed.
    QMap<QString, QRect> at;
    bool attributeShown = false;
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<FromExcelForm*>(w);
        if (!form)
            return;
        const auto close = qScopeGuard([form] { form->reject(); });
        form->resize(1000, 600);
        QTRY_VERIFY_WITH_TIMEOUT(form->CmbCol[GSupplierCode]->x() > form->Lab[16]->x(), TestWaitMs());
        QCoreApplication::processEvents();
        attributeShown = !form->CmbCol[GLocation]->isHidden();
        at["attribute"] = form->CmbCol[GLocation]->geometry();
        at["code label"] = form->Lab[16]->geometry();
        at["code"] = form->CmbCol[GSupplierCode]->geometry();
        at["name label"] = form->Lab[19]->geometry();
        at["name"] = form->CmbCol[GSupplierName]->geometry();
        at["price label"] = form->Lab[17]->geometry();
        at["sale price"] = form->CmbCol[GSalePrice]->geometry();
        // The line's first place: the leftmost shown label or chooser on the code's line.
        int first = form->width();
        for (QWidget* c : form->findChildren<QWidget*>())
            if ((qobject_cast<QLabel*>(c) || qobject_cast<QComboBox*>(c)) && c->isVisible() && c->parentWidget() == form->Lab[16]->parentWidget()
                && qAbs(c->geometry().center().y() - form->Lab[16]->geometry().center().y()) <= 3 && c != form->Lab[16])
                first = std::min(first, c->x());
        at["line start"] = QRect(first, 0, 1, 1);
    });
    QVERIFY(!FromExcel(set.app(), set.app().GoodsTerm));
    QCOMPARE(attributeShown, attribute);
    if (attribute)
        QCOMPARE(at["code label"].x(), at["attribute"].right() + 1 + Px(60));
    else  // the attribute's place: nothing of the line stands before it
        QVERIFY2(at["code label"].x() <= at["line start"].x(), qPrintable(QStringLiteral("%1 after %2").arg(at["code label"].x()).arg(at["line start"].x())));
    QCOMPARE(at["code"].x(), at["code label"].right() + 1 - Px(90));
    QCOMPARE(at["name label"].x(), at["code"].right() + 1 + Px(60));
    QCOMPARE(at["name"].x(), at["name label"].right() + 1 - Px(90));
    QCOMPARE(at["name"].y(), at["code"].y());
    QVERIFY(qAbs(at["code label"].center().y() - at["code"].center().y()) <= 1);
    QVERIFY(at["price label"].x() > at["name"].x());
}

void TestImportWindows::unitWindow()
{
    FreshAccountSet set;
    set.loginAs("001");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(path, "K1,客户一,地址,电话,,,,12.5\r\n");
    bool ran = false;
    WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<A12ExcelForm*>(w);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("从Excel文件导入客户档案"));
        form->openSource(path);
        map(*form, UCode, "A");
        map(*form, UName, "B");
        map(*form, UOpening, "H");
        MessageScript msgs;
        msgs.expect(QStringLiteral("此操作危险！如果已经存在编码相同的档案"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
        form->Menu_Run->trigger();
        ran = true;
        form->reject();
    });
    QVERIFY(A12Excel(set.app(), UnitKind::Customer));
    QVERIFY(ran);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 || '|' || LB || '|' || NK FROM TA1 WHERE F1 = 'K1'")).toString(),
             QStringLiteral("客户一|1|12.5"));
}

void TestImportWindows::lineWindow()
{
    FreshAccountSet set;
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .cost = 2});
    set.app().HpsxName.clear();
    StandInHost host(set.db());
    host.grid.setColWidth(5, 0);  // the document hides its amount column
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.txt"));
    writeBytes(path, "G1,3,说明\r\nZZ,1,\r\n");
    DanExcelForm w(set.app(), host, LineImportLayout::standard());
    QCOMPARE(w.Lab[1]->text(), QStringLiteral("数量"));
    QVERIFY(w.CmbCol[3]->isHidden());  // amount row hidden with its column
    QVERIFY(w.CmbCol[4]->isHidden());  // no attribute configured
    QVERIFY(w.Menu_back == nullptr);
    w.openSource(path);
    QCOMPARE(w.TxtTAB->currentText(), QStringLiteral("外部表"));
    map(w, LCode, "A");
    map(w, LQty, "B");
    map(w, LRemark, "C");
    MessageScript msgs;
    msgs.expect(QStringLiteral("成功写入 1 行数据，有 1 行数据因为系统内不存在指定的货品编码而无法写入单据！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(host.grid.textMatrix(1, 3), QStringLiteral("3"));
    QCOMPARE(host.grid.textMatrix(1, 6), QStringLiteral("说明"));
    QCOMPARE(host.PubSql(), QStringLiteral("OK"));
    QCOMPARE(w.Stb1->text(), QStringLiteral("数据已成功写入单据，请点击[返回]继续编辑单据"));
}

void TestImportWindows::lineWindowWithoutALineSaysWhatToCheck_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("told");
    QTest::newRow("no such goods") << QByteArray("ZZ,3\r\n") << "导入数据失败！可能是系统基础数据中不存在您导入的货品档案";
    QTest::newRow("quantity no number") << QByteArray("G1,abc\r\n") << "导入数据失败！\r\r以下 1 行数据的数字无效";
}

// A run that wrote no line tells in the status bar which mapping to check,
// and keeps the rows read for another try.
void TestImportWindows::lineWindowWithoutALineSaysWhatToCheck()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, told);
    FreshAccountSet set;
    AddGoods(set.db(), {.code = "G1", .name = "螺丝", .cost = 2});
    set.app().HpsxName.clear();
    StandInHost host(set.db());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.txt"));
    writeBytes(path, source);
    DanExcelForm w(set.app(), host, LineImportLayout::standard());
    w.openSource(path);
    map(w, LCode, "A");
    map(w, LQty, "B");
    MessageScript msgs;
    msgs.expect(told);
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w.Stb1->text(), QStringLiteral("导入失败，请检查货品编码等项目是否对应正确的列"));
    QVERIFY(w.loaded());
    QCOMPARE(host.PubSql(), QString());
}

void TestImportWindows::hintsAndProgressOfATextSource()
{
    FreshAccountSet set;
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto restore = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.txt"));
    writeBytes(path, "G1,3\r\nG2,4\r\n");
    const QString csv = dir.filePath(QStringLiteral("u.csv"));
    writeBytes(csv, "U1,甲\r\n");

    // The line window: its own status bar tells the progress, then asks for the mapping.
    StandInHost host(set.db());
    DanExcelForm line(set.app(), host, LineImportLayout::standard());
    QCOMPARE(line.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("Excel文件"));
    QCOMPARE(line.Stb1->text(), QStringLiteral("请点击[…]按钮选择Excel文件"));
    line.openSource(path);
    QCOMPARE(line.Stb2->text(), QStringLiteral("读入了 2 行数据"));
    QCOMPARE(line.Stb1->text(), QStringLiteral("请指定") + line.Lab[0]->text() + QStringLiteral("等分别对应哪一列数据"));
    line.clearGrid();

    // The unit window shows no progress for a text source: its hint stays.
    A12ExcelForm units(set.app(), UnitKind::Customer);
    QCOMPARE(units.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(), QStringLiteral("Excel文件："));
    QCOMPARE(frame.statusText(4), QStringLiteral("请选择Excel文件"));
    units.openSource(csv);
    QVERIFY(units.loaded());
    QCOMPARE(frame.statusText(4), QStringLiteral("请选择Excel文件"));
    units.clearGrid();
}

void TestImportWindows::hourglassOnlyWhileASheetIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hourglass");
    QTest::newRow("units, workbook sheet") << "units" << "u.xlsx" << true;
    QTest::newRow("units, csv") << "units" << "u.csv" << false;
    QTest::newRow("lines, workbook sheet") << "lines" << "l.xlsx" << true;
    QTest::newRow("lines, txt") << "lines" << "l.txt" << false;
    QTest::newRow("lines, csv") << "lines" << "l.csv" << false;
}

// The pointer is the hourglass while a workbook's sheet is read into the grid,
// not while a CSV or text file is; it is the arrow again afterwards.
void TestImportWindows::hourglassOnlyWhileASheetIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(bool, hourglass);
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (file.endsWith(QLatin1String(".xlsx"))) {
        XlsxWriter book(path, QStringLiteral("表一"));
        book.text(0, 0, QStringLiteral("编码"));
        book.text(1, 0, QStringLiteral("U1"));
        book.finish();
    } else {
        writeBytes(path, "U1,3\r\n");
    }
    StandInHost host(set.db());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind, &host);
    w->resize(1000, 700);
    w->show();
    QList<bool> waitWhileFilled;  // the pointer each time the grid takes the rows read
    connect(w->Gd->gridModel(), &QAbstractItemModel::modelReset, this, [&] {
        waitWhileFilled << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    MessageScript msgs;
    msgs.allowAny();
    w->openSource(path);
    QCOMPARE(w->Gd->textMatrix(1, 0), QStringLiteral("U1"));
    QVERIFY(!waitWhileFilled.isEmpty());
    QVERIFY2(!waitWhileFilled.contains(!hourglass), qPrintable(QStringLiteral("%1 fills").arg(waitWhileFilled.size())));
    QVERIFY(!QApplication::overrideCursor());
    w->clearGrid();
}

void TestImportWindows::roundTrip()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    FreshAccountSet first;
    AddGoods(first.db(), {.code = "0012", .name = "螺丝 \"M3\"", .unit = "个", .cost = 2.5, .stock = 10});
    AddGoods(first.db(), {.code = "A'7", .name = "螺母", .unit = "只", .cost = 1, .stock = 4});
    first.db().execute(QStringLiteral("UPDATE TA4 SET F5 = '规格,1'"));
    Grid list1;
    loadGoodsList(first.db(), list1);
    const QVector<qint16> kinds{0, 0, 0, 0, 0, 1, 1, 0};
    const QString one = dir.filePath(QStringLiteral("one.xlsx"));
    ExportGridToWorkbook({&list1, kinds}, one);

    FreshAccountSet second;
    second.loginAs("001");
    FromExcelForm w(second.app());
    w.openSource(one);
    map(w, GCode, "A");
    map(w, GName, "B");
    map(w, GCategoryCode, "C");
    map(w, GUnit, "D");
    map(w, GSpec, "E");
    map(w, GOpeningQty, "F");
    map(w, GCost, "G");
    MessageScript msgs;
    msgs.expect(QStringLiteral("此操作危险！"), MB::Yes).expect(QStringLiteral("数据导入成功！"));
    w.Menu_Run->trigger();
    QCOMPARE(msgs.pending(), 0);

    Grid list2;
    loadGoodsList(second.db(), list2);
    const QString two = dir.filePath(QStringLiteral("two.xlsx"));
    ExportGridToWorkbook({&list2, kinds}, two);
    const auto a = OpenpyxlRead(one, QStringLiteral("mysheet"));
    const auto b = OpenpyxlRead(two, QStringLiteral("mysheet"));
    QCOMPARE(a.size(), 3);
    QCOMPARE(b.size(), a.size());
    for (int r = 0; r < a.size(); ++r)
        for (int c = 0; c < a[r].size(); ++c) {
            QCOMPARE(b[r][c].type, a[r][c].type);
            QCOMPARE(b[r][c].value, a[r][c].value);
        }
    QCOMPARE(a[1][0].value.toString(), QStringLiteral("0012"));
}


void TestImportWindows::sheetColumnsShareTheGridsWidth_data()
{
    QTest::addColumn<int>("fields");
    QTest::newRow("three columns share the width") << 3;
    QTest::newRow("ten columns share the width") << 10;
    QTest::newRow("twelve columns take a tenth each") << 12;
}

// A sheet read into the grid: up to ten columns share the grid's width, each
// 100 twips less than its share; more than ten take a tenth of it each.
void TestImportWindows::sheetColumnsShareTheGridsWidth()
{
    QFETCH(int, fields);
    FreshAccountSet set;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
    {
        XlsxWriter book(path, QStringLiteral("表"));
        for (int c = 0; c < fields; ++c) {
            book.text(0, c, QStringLiteral("F%1").arg(c));
            book.text(1, c, QStringLiteral("v%1").arg(c));
        }
        book.finish();
    }
    A12ExcelForm w(set.app(), UnitKind::Customer);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    DialogScript dialogs;
    dialogs.openFile(path);
    w.CmdOpen->click();
    QCOMPARE(w.Gd->cols(), fields + 1);
    const int width = Twips(w.Gd->width());
    const int expected = Px(fields > 10 ? width / 10 : width / fields - 100);
    for (int c = 0; c < w.Gd->cols(); ++c)
        QVERIFY2(qAbs(w.Gd->columnWidth(c) - expected) <= 1,
                 qPrintable(QStringLiteral("column %1: %2 px, %3 px expected").arg(c).arg(w.Gd->columnWidth(c)).arg(expected)));
    QCOMPARE(w.Gd->textMatrix(1, fields - 1), QStringLiteral("v%1").arg(fields - 1));
    w.clearGrid();
}

void TestImportWindows::panelAndGridFollowTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("gridMargin");  // twips the grid is narrower than the window
    QTest::newRow("goods") << "goods" << 200;
    QTest::newRow("units") << "units" << 200;
    QTest::newRow("document lines") << "lines" << 100;
}

// The panel spans the window less 100 twips under the menu bar; the grid
// stands below it at the left edge, 200 twips narrower than the window (100
// in the line window) and 700 twips shorter than what the panel leaves, less
// the line window's status bar; both follow a change of size.
void TestImportWindows::panelAndGridFollowTheWindow()
{
    QFETCH(QString, kind);
    QFETCH(int, gridMargin);
    FreshAccountSet set;
    StandInHost host(set.db());
    std::unique_ptr<ImportForm> w = importWindow(set.app(), kind, &host);
    w->resize(1000, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    auto* status = w->findChild<QStatusBar*>(QStringLiteral("Stb"));
    for (const QSize size : {QSize(1000, 700), QSize(1100, 760)}) {
        w->resize(size);
        const QSize outer = OuterSize(w.get());
        QTRY_COMPARE_WITH_TIMEOUT(w->Frm->width(), Px(Twips(outer.width()) - 100), TestWaitMs());
        const QRect panel = w->Frm->geometry();
        QCOMPARE(panel.left(), 0);
        QCOMPARE(panel.top(), w->Menu->geometry().bottom() + 1);
        const QRect grid = w->Gd->geometry();
        QCOMPARE(grid.left(), 0);
        QCOMPARE(grid.top(), panel.bottom() + 1);
        QCOMPARE(grid.width(), Px(Twips(outer.width()) - gridMargin));
        const int statusHeight = status ? status->height() : 0;
        QVERIFY2(qAbs(grid.height() - (Px(Twips(outer.height()) - Twips(panel.height()) - 700) - statusHeight)) <= 1,
                 qPrintable(QString::number(grid.height())));
        if (status)
            QCOMPARE(status->geometry().bottom(), w->height() - 1);
        QVERIFY(w->Menu->isVisible());
        QVERIFY(w->Menu->width() > 0);
    }
}

VX_REGISTER_TEST(TestImportWindows)
#include "tst_importwindows.moc"
