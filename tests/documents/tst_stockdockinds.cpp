#include "support/TestPaths.h"
#include "core/App.h"
#include "core/DocNumbers.h"
#include "core/Rounding.h"
#include "core/SavedHintMark.h"
#include "core/SqlText.h"
#include "documents/StockDocTestSupport.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "documents/outbound/D1.h"
#include "documents/outbound/OutboundPolicies.h"
#include "documents/stockreturn/D3.h"
#include "documents/stockreturn/StockReturnPolicies.h"
#include "documents/stocktaking/C2.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "documents/stocktaking/StocktakingService.h"
#include "documents/supplierreturn/B3.h"
#include "documents/supplierreturn/SupplierReturnPolicies.h"
#include "exchange/ToExcel.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/sqlcipher.h"
#include "support/Builders.h"
#include "support/FailingStatements.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/ShownBoxes.h"
#include "support/StatementTrace.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EditFocusColour.h"
#include "widgets/GridBehaviours.h"
#include "support/Openpyxl.h"
#include "support/Popups.h"
#include "support/PostingReference.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"
#include "support/print/CapturedPrint.h"
#include "support/print/PrintSupport.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

// What the stock-document kinds do differently through the one window: each row
// of a table is a kind, and the expectation is that kind's own.
class TestStockDocKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numberReservedElsewhere_data();
    void numberReservedElsewhere();
    void sortOfferedFromThreeDocuments_data();
    void sortOfferedFromThreeDocuments();
    void printChecksInTheKindsOrder_data();
    void printChecksInTheKindsOrder();
    void emptyListStatus_data();
    void emptyListStatus();
    void exportAsksForThePrintRight_data();
    void exportAsksForThePrintRight();
    void lineExportHeaderNamesTheParty_data();
    void lineExportHeaderNamesTheParty();
    void batchSearchedInThePicker_data();
    void batchSearchedInThePicker();
    void batchPickerNamesTheUnit_data();
    void batchPickerNamesTheUnit();
    void refusedSaveKeepsTheUnitCode_data();
    void refusedSaveKeepsTheUnitCode();
    void auditReadsItsDocumentOnce_data();
    void auditReadsItsDocumentOnce();
    void auditOfEveryUnauditedReadsEachOnce_data();
    void auditOfEveryUnauditedReadsEachOnce();
    void walksRunUnderTheBusyPointer_data();
    void walksRunUnderTheBusyPointer();
    void lineDoubleClickShowsThePicture_data();
    void lineDoubleClickShowsThePicture();
    void goodsPickersOfferQuickAdd_data();
    void goodsPickersOfferQuickAdd();
    void unknownCellCodeIsTold_data();
    void unknownCellCodeIsTold();
    void pickerButtonsOfTheKind_data();
    void pickerButtonsOfTheKind();
    void emptyLinesStatus_data();
    void emptyLinesStatus();
    void listNoteWidensWithoutAmount_data();
    void listNoteWidensWithoutAmount();
    void stripCodeUpperCasedAsTyped_data();
    void stripCodeUpperCasedAsTyped();
    void listTabTakesTheFocus();
    void browsingHeaderTakesNoTyping_data();
    void browsingHeaderTakesNoTyping();
    void unauditActsOnTheLoadedDocument_data();
    void unauditActsOnTheLoadedDocument();
    void auditQuestionsOfTheKind_data();
    void auditQuestionsOfTheKind();
    void returnLinesExportFigures_data();
    void returnLinesExportFigures();
    void listRowAfterSaveIsTheRowReadBack_data();
    void listRowAfterSaveIsTheRowReadBack();
    void linesShowTheirFirstColumnAfterASave_data();
    void linesShowTheirFirstColumnAfterASave();
    void colourSetElsewhereOutlivesAnEdit_data();
    void colourSetElsewhereOutlivesAnEdit();
    void typedPaidAmount_data();
    void typedPaidAmount();
    void numberKeptAsTypedUntilTheChecks_data();
    void numberKeptAsTypedUntilTheChecks();
    void stockShortageToldInTwoBoxes_data();
    void stockShortageToldInTwoBoxes();
    void listCommandsLeaveTheLinesStatus_data();
    void listCommandsLeaveTheLinesStatus();
    void deleteFromTheListShowsNoDocument_data();
    void deleteFromTheListShowsNoDocument();
    void settlementTextShownForSettingOne_data();
    void settlementTextShownForSettingOne();
    void unitListKeepsTheUnitsRead_data();
    void unitListKeepsTheUnitsRead();
    void unauditLeavesTheDocumentAsShown_data();
    void unauditLeavesTheDocumentAsShown();
    void linesLoadUnderADisabledWindow_data();
    void linesLoadUnderADisabledWindow();
    void listLoadsUnderADisabledWindow_data();
    void listLoadsUnderADisabledWindow();
    void saveHoldsTheWindowOfTheKind_data();
    void saveHoldsTheWindowOfTheKind();
    void postingHoldsTheWindowOfTheKind_data();
    void postingHoldsTheWindowOfTheKind();
    void destroyedWindowLeavesTheBooksAlone_data();
    void destroyedWindowLeavesTheBooksAlone();
    void colourFollowsItsLineWhenAnEarlierLineGoes_data();
    void colourFollowsItsLineWhenAnEarlierLineGoes();
    void numberReservationsOfTheKind_data();
    void numberReservationsOfTheKind();
    void failedSaveToldWithoutTitle_data();
    void failedSaveToldWithoutTitle();
    void searchHeadOfTheKind_data();
    void listColumnsOfTheKind_data();
    void listColumnsOfTheKind();
    void extraItemStoredAsTheKindTakesIt_data();
    void extraItemStoredAsTheKindTakesIt();
    void savedListRowShowsTheBoxes_data();
    void savedListRowShowsTheBoxes();
    void importedAttributeStoredWithoutItsBlanks_data();
    void importedAttributeStoredWithoutItsBlanks();
    void searchHeadOfTheKind();
    void cellEditorStandsOffItsCell_data();
    void cellEditorStandsOffItsCell();
    void failedListToldOverTheKindsWindow_data();
    void failedListToldOverTheKindsWindow();
    void failedListKeepsTheDocumentsRead_data();
    void failedListKeepsTheDocumentsRead();
    void failedLinesKeepTheLinesRead_data();
    void failedLinesKeepTheLinesRead();
    void failingPrintStepsArePassedOver_data();
    void failingPrintStepsArePassedOver();
    void questionsIgnoreEscAndTakeTheirDefault_data();
    void questionsIgnoreEscAndTakeTheirDefault();
    void failingReservationsLeaveTheNumberProposed_data();
    void failingReservationsLeaveTheNumberProposed();
    void unreadableDocumentsToldByTheAdd_data();
    void unreadableDocumentsToldByTheAdd();
    void unreadableLockLetsTheAddGoOn_data();
    void unreadableLockLetsTheAddGoOn();
    void cancelChecksTheUnitLeftTyped_data();
    void cancelChecksTheUnitLeftTyped();
    void cancelCommitsTheOpenCellAsTheKindSays_data();
    void cancelCommitsTheOpenCellAsTheKindSays();
};

namespace {

// The texts of a grid row, column by column.
QStringList rowTexts(const Grid* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->cols(); ++c)
        texts << grid->textMatrix(row, c);
    return texts;
}

// The books of every kind: suppliers and customers, goods G1 and G2.
void prepare(FreshAccountSet& set)
{
    prepareDocBooks(set, DocSide::Customer, false);
}

// Another workstation on the same file: its own App and connection, the same operator
// and settings as this one.
std::unique_ptr<App> otherWorkstation(FreshAccountSet& set)
{
    const App& mine = set.app();
    auto other = std::make_unique<App>();
    other->AppFolder = mine.AppFolder;
    other->DataFolder = mine.DataFolder;
    other->AccountSetFolder = mine.AccountSetFolder;
    other->CurrentSetPath = mine.CurrentSetPath;
    other->CurrentSetName = mine.CurrentSetName;
    other->OperatorCode = mine.OperatorCode;
    other->OperatorName = mine.OperatorName;
    other->CanSeeCost = mine.CanSeeCost;
    other->CanSeeProfit = mine.CanSeeProfit;
    other->ReceivedOnIssue = mine.ReceivedOnIssue;
    other->PaidOnReceipt = mine.PaidOnReceipt;
    other->NoOverIssue = mine.NoOverIssue;
    other->HpsxName = mine.HpsxName;
    other->CurrentDatabase.open(set.setPath());
    return other;
}

// Colours row `row` of `grid` of the window from its popup menu (background, red).
void colourRow(StockDocForm& w, Grid* grid, int row)
{
    GridContextMenu* menu = nullptr;
    for (GridContextMenu* m : w.findChildren<GridContextMenu*>())
        if (m->parent() == grid)
            menu = m;
    QVERIFY(menu);
    DialogScript dialogs;
    dialogs.pickColour(QColor(255, 0, 0));
    WhenPopup([](QMenu* m) { ChoosePopupItem(m, QStringLiteral("Menu_SetColor1")); });
    menu->popupAt(row, 1, grid->viewport()->mapToGlobal(grid->cellRect(row, 1).center()));
}

// The number after `number`: the same stem, the serial one higher.
QString nextSerial(const QString& number)
{
    return number.left(number.size() - 4) + QStringLiteral("%1").arg(number.right(4).toInt() + 1, 4, 10, QLatin1Char('0'));
}

int storedDocs(Database& db, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TB1 WHERE F1 = ?"), {number}).toInt();
}

QString reservedBy(Database& db, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT group_concat(Other) FROM DanNo WHERE DanF1 = ?"), {number}).toString();
}

}  // namespace

void TestStockDocKinds::numberReservedElsewhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");  // %1 = the number
    // The returns keep a saved number reserved for the day and refuse it at another
    // workstation before they look at anything stored; the other kinds release it, and only
    // the check of the stored numbers refuses it.
    const QString reserved = QStringLiteral("系统内已经有其它单据使用了 %1 这个单号!");
    const QString stored = QStringLiteral("已经存在[%1[这个编码，请重新设置编码!");
    QTest::newRow("purchase return") << "purchase return" << reserved;
    QTest::newRow("rework return") << "rework return" << reserved;
    QTest::newRow("customer return") << "customer return" << reserved;
    QTest::newRow("department return") << "department return" << reserved;
    QTest::newRow("purchase receipt") << "purchase receipt" << stored;
    QTest::newRow("sales delivery") << "sales delivery" << stored;
}

// Two workstations on one file: this one saves a document under the number it was given;
// at the other, a clerk adds a document, types that number into the number box and saves
// from there.
void TestStockDocKinds::numberReservedElsewhere()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    auto mine = openDocKind(set.app(), kind);
    trigger(mine.get(), "Menu_Add");
    const QString saved = control<QLineEdit>(mine.get(), "Txt0")->text();
    stripLine(*mine, QStringLiteral("G1"), QStringLiteral("2"));
    trigger(mine.get(), "Menu_save");
    QCOMPARE(mine->Edstu, 0);
    QCOMPARE(storedDocs(db, saved), 1);
    const bool kept = refusal.startsWith(QStringLiteral("系统内"));
    QCOMPARE(reservedBy(db, saved), kept ? set.app().OperatorName : QString());

    const std::unique_ptr<App> otherApp = otherWorkstation(set);
    otherApp->OperatorName = QStringLiteral("李四");
    auto theirs = openDocKind(*otherApp, kind);
    theirs->resize(1000, 600);
    theirs->show();
    theirs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(theirs.get(), TestWaitMs()));
    trigger(theirs.get(), "Menu_Add");
    auto* number = control<QLineEdit>(theirs.get(), "Txt0");
    const QString own = number->text();
    QCOMPARE(own, nextSerial(saved));
    stripLine(*theirs, QStringLiteral("G2"), QStringLiteral("1"));
    number->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
    number->selectAll();
    QTest::keyClicks(number, saved);
    msgs.expect(refusal.arg(saved));
    trigger(theirs.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, kept ? QString() : QStringLiteral("提示"));
    QCOMPARE(theirs->Edstu, 1);
    QCOMPARE(storedDocs(db, saved), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(F1) FROM TB11 WHERE F0 = ?"), {saved}).toString(),
             QStringLiteral("G1"));
    // Back to the number the window was given, the save goes through.
    number->selectAll();
    QTest::keyClicks(number, own);
    trigger(theirs.get(), "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(theirs->Edstu, 0);
    QCOMPARE(storedDocs(db, own), 1);
    QCOMPARE(reservedBy(db, own), kept ? QStringLiteral("李四") : QString());
}

void TestStockDocKinds::sortOfferedFromThreeDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("documents");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<bool>("offered");
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return"}) {
        QTest::addRow("%s, two documents", kind) << QString::fromLatin1(kind) << 2 << false << false;
        QTest::addRow("%s, three documents", kind) << QString::fromLatin1(kind) << 3 << false << true;
        QTest::addRow("%s, two documents, dragged", kind) << QString::fromLatin1(kind) << 2 << true << false;
        QTest::addRow("%s, three documents, dragged", kind) << QString::fromLatin1(kind) << 3 << true << true;
    }
}

// A left-button release with one whole column of the list selected (a click
// on its header, or a drag down it from the first document to the last)
// offers the sort from three documents on.
void TestStockDocKinds::sortOfferedFromThreeDocuments()
{
    QFETCH(QString, kind);
    QFETCH(int, documents);
    QFETCH(bool, dragged);
    QFETCH(bool, offered);
    FreshAccountSet set;
    prepare(set);
    for (int i = documents; i >= 1; --i)
        saveDocOfKind(set, kind, QStringLiteral("N%1").arg(i));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->rows(), documents + 1);
    QString caption;
    WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    if (dragged) {
        QWidget* vp = list->viewport();
        const QPoint first = list->cellRect(1, 0).center(), last = list->cellRect(documents, 0).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, first);
        QMouseEvent move(QEvent::MouseMove, QPointF(last), QPointF(vp->mapToGlobal(last)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, last);
    } else {
        QHeaderView* header = list->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QTest::qWait(600);
    QCOMPARE(!caption.isEmpty(), offered);
    if (offered) {
        QCOMPARE(caption, QStringLiteral("按") + list->textMatrix(0, 0) + QStringLiteral("排序"));
        QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N1"));
        QCOMPARE(list->textMatrix(3, 0), QStringLiteral("N3"));
    }
}

void TestStockDocKinds::printChecksInTheKindsOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QString>("told");
    const QString noPrinter = QStringLiteral("对不起,这台电脑没有安装打印机");
    const QString empty = QStringLiteral("无数据可打印！");
    const QString afterAudit = QStringLiteral("根据系统设置，单据只能在审核之后打印。该单据未审核，不能打印！");
    // An empty list, no printer: the printer is asked for first where the kind does so.
    QTest::newRow("purchase receipt, no printer") << "purchase receipt" << false << noPrinter;
    QTest::newRow("sales delivery, no printer") << "sales delivery" << false << empty;
    QTest::newRow("purchase return, no printer") << "purchase return" << false << noPrinter;
    QTest::newRow("customer return, no printer") << "customer return" << false << empty;
    QTest::newRow("stocktaking, no printer") << "stocktaking" << false << noPrinter;
    // A printer and the rule "print after the audit": the returns to stock ask the rule
    // before the lines.
    QTest::newRow("purchase receipt, rule") << "purchase receipt" << true << empty;
    QTest::newRow("sales delivery, rule") << "sales delivery" << true << empty;
    QTest::newRow("purchase return, rule") << "purchase return" << true << empty;
    QTest::newRow("customer return, rule") << "customer return" << true << afterAudit;
    QTest::newRow("stocktaking, rule") << "stocktaking" << true << empty;
}

// Printing from an empty list: which refusal comes first is the kind's.
void TestStockDocKinds::printChecksInTheKindsOrder()
{
    QFETCH(QString, kind);
    QFETCH(bool, printer);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    if (printer) {
        set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 7716"));
        set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (7716, 2)"));
    }
    QTemporaryDir folder;
    FakePrinters::Installation printers(folder.path(), printer);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    msgs.expect(told);
    trigger(w.get(), "Menu_prn0");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
}

void TestStockDocKinds::emptyListStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("purchase receipt") << "purchase receipt" << "无单据信息";
    QTest::newRow("customer return") << "customer return" << "无单据信息";
    QTest::newRow("purchase return") << "purchase return" << "无信息";
    QTest::newRow("rework return") << "rework return" << "无信息";
}

void TestStockDocKinds::emptyListStatus()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    FreshAccountSet set;
    prepare(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    frame.panels[4] = QStringLiteral("账套一");
    {
        auto w = openDocKind(set.app(), kind);
        // Opening on an empty list leaves the status line as the main window showed it.
        QCOMPARE(frame.panels.value(4), QStringLiteral("账套一"));
        auto* tabs = control<QTabBar>(w.get(), "TabS");
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        QCOMPARE(frame.panels.value(4), status);
    }
    set.app().MainWindow = nullptr;
}

void TestStockDocKinds::exportAsksForThePrintRight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("refused");
    for (int tab : {0, 1}) {
        const char* page = tab == 0 ? "list" : "lines";
        QTest::addRow("customer return, %s", page) << "customer return" << tab << true;
        QTest::addRow("department return, %s", page) << "department return" << tab << true;
        QTest::addRow("purchase return, %s", page) << "purchase return" << tab << false;
        QTest::addRow("sales delivery, %s", page) << "sales delivery" << tab << false;
    }
}

// An operator whose words lack the print digit: the returns to stock export nothing.
void TestStockDocKinds::exportAsksForThePrintRight()
{
    QFETCH(QString, kind);
    QFETCH(int, tab);
    QFETCH(bool, refused);
    FreshAccountSet set;
    prepare(set);
    set.db().execute(QStringLiteral("INSERT INTO TE1 (F1, F2, F3, F61, F62, F63, F64, F65, F66, F67, F68) "
                                    "VALUES ('002', '张三', '', 1111, 111, 1111, 111, 1111, 1111, 1111, 1111)"));
    set.loginAs(QStringLiteral("002"));
    set.app().CanSeeCost = -1;
    set.app().CanSeeProfit = -1;
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(tab);
    bool opened = false;
    if (refused)
        msgs.expect(QStringLiteral("对不起，您无此权限！"));
    else
        WhenModal([&opened](QWidget* d) {
            opened = qobject_cast<ToExcelForm*>(d) != nullptr;
            d->close();
        });
    trigger(w.get(), "Menu_TE");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), refused ? 1 : 0);
    QCOMPARE(opened, !refused);
}

void TestStockDocKinds::lineExportHeaderNamesTheParty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("header");
    const QString today = DateText(QDate::currentDate());
    QTest::newRow("purchase receipt") << "purchase receipt"
                                      << QStringLiteral("入库单号,N1,入库日期,") + today + QStringLiteral(",供货单位,供应商一");
    // No counter-party: nothing for it in the header.
    QTest::newRow("stocktaking") << "stocktaking" << QStringLiteral("盘点单号,N1,盘点日期,") + today;
}

// The header line of a line export (text file) holds the number, the date and the counter-party.
void TestStockDocKinds::lineExportHeaderNamesTheParty()
{
    QFETCH(QString, kind);
    QFETCH(QString, header);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.csv"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    WhenModal([&msgs, path](QWidget* d) {
        auto* form = qobject_cast<ToExcelForm*>(d);
        QVERIFY(form);
        form->CmbLX->setCurrentIndex(1);
        form->Txt->setText(path);
        msgs.expect(QStringLiteral("数据导出完成！"));
        form->Cmd0->click();
        if (form->isVisible())
            form->reject();
    });
    trigger(w.get(), "Menu_TE");
    QCOMPARE(msgs.pending(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(file.readLine()).trimmed();
    QVERIFY2(first.endsWith(header), qPrintable(first));
}

void TestStockDocKinds::batchSearchedInThePicker_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sales delivery") << "sales delivery";
    QTest::newRow("purchase return") << "purchase return";
}

// Where the batch cell takes values from the picker only, it takes no typing; the batch
// typed into the picker's search box is searched with Enter there, Enter in the list
// chooses it, and the cell gets the chosen batch.
void TestStockDocKinds::batchSearchedInThePicker()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    set.app().HpsxName = QStringLiteral("批号");
    receiveStock(set, QStringLiteral("RK0"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QStringLiteral("LOT1")}, {QStringLiteral("G1"), 5, 2, QStringLiteral("XB2")}});
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
    QLineEdit* editor = w->lines().TxtEnter();
    QCOMPARE(w->lines().curMxC(), 2);
    QVERIFY(editor->isReadOnly());
    QTest::keyClick(editor, 'X');
    QCOMPARE(editor->text(), QString());
    QStringList listed;
    QString search;
    WhenModal([&](QWidget* d) {
        auto* box = control<QLineEdit>(d, "Txt");
        Grid* gd = control<Grid>(d, "GD");
        search = box->text();
        QTest::keyClicks(box, QStringLiteral("XB2"));
        QTest::keyClick(box, Qt::Key_Return);
        for (int r = 1; r < gd->rows(); ++r)
            listed << gd->textMatrix(r, 0);
        QTest::keyClick(gd, Qt::Key_Return);
    });
    QTest::mousePress(control<QPushButton>(w.get(), "CmdSX"), Qt::LeftButton);
    QCOMPARE(search, QString());
    QCOMPARE(listed, QStringList{QStringLiteral("XB2")});
    QCOMPARE(editor->text(), QStringLiteral("XB2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w->lines().GdMx()->textMatrix(1, 2), QStringLiteral("XB2"));
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::batchPickerNamesTheUnit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("purchase receipt") << "purchase receipt";
    QTest::newRow("stocktaking") << "stocktaking";
}

// The batch picker's goods line ends with the line's unit.
void TestStockDocKinds::batchPickerNamesTheUnit()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    set.app().HpsxName = QStringLiteral("批号");
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    trigger(w.get(), "Menu_Add");
    // The goods typed into its code cell: a count line is not counted yet.
    typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
    w->lines().editAt(1, LineRole::Attribute);
    QString goodsLine;
    WhenModal([&goodsLine](QWidget* d) {
        goodsLine = control<QLabel>(d, "LabHP")->text();
        control<QPushButton>(d, "Cmd2")->click();
    });
    QTest::mousePress(control<QPushButton>(w.get(), "CmdSX"), Qt::LeftButton);
    QVERIFY2(goodsLine.endsWith(QStringLiteral(" 单位：个")), qPrintable(goodsLine));
}

void TestStockDocKinds::refusedSaveKeepsTheUnitCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("box");  // the unit box after the refusal
    QTest::newRow("purchase receipt") << "purchase receipt" << "a001" << "A001" << "A001";
    // The returns and the outbound window keep the code as it was typed.
    QTest::newRow("purchase return") << "purchase return" << "a001.供应商一" << "A001" << "a001";
    QTest::newRow("customer return") << "customer return" << " b001.客户一" << "B001" << "b001";
    QTest::newRow("sales delivery") << "sales delivery" << "b001.别名" << "B001" << "b001";
}

// A unit typed by its code, then a save refused for want of lines: the box keeps the
// unit's code alone, the name box shows its name.
void TestStockDocKinds::refusedSaveKeepsTheUnitCode()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    trigger(w.get(), "Menu_Add");
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    unit->setEditText(typed);
    msgs.expect(QStringLiteral("不能保存空的单据"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w->Edstu, 1);
    QTEST(unit->currentText(), "box");
    QCOMPARE(control<QLineEdit>(w.get(), "Txt2")->text(),
             set.db().scalar(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ?"), {code}).toString());
    // The box as it now reads saves the same unit.
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F3 FROM TB1")).toString(), code);
}

namespace {

// A kind for the statement trace: its window and policy, a counter-party, and whether its
// audit asks one question instead of the scope dialog.
struct TracedKind {
    std::function<StockDocForm*(App&)> window;
    std::function<StockDocPolicy()> policy;
    QString unit;
    bool yesNo = false;
    bool auditHeld = true;    // the audit holds the whole window while it posts
    bool unauditHeld = true;  // the unaudit holds it while it takes the document back
};

template <class W>
std::function<StockDocForm*(App&)> windowOf()
{
    return [](App& app) -> StockDocForm* { return new W(app); };
}

// Goods G1 and G2 open with 10 in stock at a cost of 3 and 2.
void stockUp(FreshAccountSet& set)
{
    set.db().execute(QStringLiteral("UPDATE TA4 SET V3 = 10, V4 = 3, V5 = 30 WHERE F1 = 'G1'"));
    set.db().execute(QStringLiteral("UPDATE TA4 SET V3 = 10, V4 = 2, V5 = 20 WHERE F1 = 'G2'"));
}

// Saves an unaudited document of the kind dated today, its prices above the cost (so a
// kind valued at cost gets other amounts from its posting).
void saveTraced(FreshAccountSet& set, const TracedKind& kind, const QString& number)
{
    const StockDocPolicy policy = kind.policy();
    StockDoc doc = stockDoc(number, QDate::currentDate(), kind.unit,
                            {stockLine(QStringLiteral("G1"), 2, 4, QStringLiteral("X")),
                             stockLine(QStringLiteral("G2"), 1, 2.5)});
    for (StockDocLine& l : doc.lines)
        l.counted = l.qty;
    QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
}

// The statements run on the connection while `run` runs.
QStringList traced(Database& db, const std::function<void()>& run)
{
    return StatementTexts(TraceStatements(db, run));
}

// The pointers shown while the cost walks stored each goods' final figures.
QList<Qt::CursorShape> pointersOfTheWalks(Database& db, const std::function<void()>& run)
{
    QList<Qt::CursorShape> pointers;
    for (const TracedStatement& t : TraceStatements(db, run))
        if (t.sql.startsWith(QLatin1String("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ?")))
            pointers << t.pointer;
    return pointers;
}

// The reads of a document's header and of its lines by its number.
QStringList headerReads(const QStringList& statements)
{
    return statements.filter(QRegularExpression(QStringLiteral("^\\s*SELECT\\b.*\\bFROM TB1\\b.*\\bF1 = \\?")));
}

QStringList lineReads(const QStringList& statements)
{
    return statements.filter(QRegularExpression(QStringLiteral("^\\s*SELECT\\b.*\\bFROM TB11\\b.*\\bF0 = \\?")));
}

void addTracedKinds()
{
    QTest::addColumn<TracedKind>("kind");
    QTest::newRow("purchase receipt") << TracedKind{windowOf<PurchaseReceiptWindow>(), PurchaseReceiptPolicy, "A001"};
    QTest::newRow("production receipt")
        << TracedKind{windowOf<ProductionReceiptWindow>(), ProductionReceiptPolicy, "P001"};
    QTest::newRow("purchase return")
        << TracedKind{windowOf<PurchaseReturnWindow>(), PurchaseReturnPolicy, "A001", true, false, false};
    QTest::newRow("rework return")
        << TracedKind{windowOf<ReworkReturnWindow>(), ReworkReturnPolicy, "P001", true, false, false};
    QTest::newRow("sales delivery")
        << TracedKind{windowOf<SalesDeliveryWindow>(), SalesDeliveryPolicy, "B001", false, true, false};
    QTest::newRow("department issue")
        << TracedKind{windowOf<DepartmentIssueWindow>(), DepartmentIssuePolicy, "P001", false, true, false};
    QTest::newRow("customer return")
        << TracedKind{windowOf<CustomerReturnWindow>(), CustomerReturnPolicy, "B001", true, false, false};
    QTest::newRow("department return")
        << TracedKind{windowOf<DepartmentReturnWindow>(), DepartmentReturnPolicy, "P001", true, false, false};
    QTest::newRow("stocktaking") << TracedKind{windowOf<C2>(), StocktakingPolicy, StocktakingUnit()};
}

}  // namespace

Q_DECLARE_METATYPE(TracedKind)

void TestStockDocKinds::auditReadsItsDocumentOnce_data()
{
    addTracedKinds();
}

// The audit from the window, statement by statement: the service reads the document (its
// header and its lines) once and hands it to the posting, which reads it no more, also
// where the posting values it at cost and re-totals it; the window reads it once more to
// show the audited document. No other statement reads it by its number.
void TestStockDocKinds::auditReadsItsDocumentOnce()
{
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    Grid* list = control<Grid>(w.get(), "GD");
    const int row = 1;
    QCOMPARE(list->textMatrix(row, 0), QStringLiteral("D1"));
    if (kind.yesNo)
        msgs.expect(QStringLiteral("真的要继续吗？"), MB::Yes);
    else
        chooseScope(0);
    const QStringList statements = traced(set.db(), [&] { trigger(w.get(), "Menu_Ok"); });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), kind.yesNo ? 1 : 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'D1'")).toString(),
             set.app().OperatorName);
    const QStringList header = headerReads(statements);
    const QStringList lines = lineReads(statements);
    QCOMPARE(header.size(), 2);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(header[0], header[1]);
    QCOMPARE(lines[0], lines[1]);
    // The list and the boxes show the audited document with its stored amount.
    const double stored = set.db().scalar(QStringLiteral("SELECT F9 FROM TB1 WHERE F1 = 'D1'")).toDouble();
    // A sales delivery shows its posted amount as the number text, until the list is read again.
    const StockDocPolicy policy = kind.policy();
    const double shown = DocTypeOf(policy.type).headerSign * stored;
    const QString amount = policy.texts.amountAsNumberText && !policy.department()
                               ? NumText(shown)
                               : FormatNumber(shown, set.app().AmountFormat);
    QCOMPARE(list->textMatrix(row, 4), set.app().OperatorName);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt4")->text(), set.app().OperatorName);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt5")->text(), amount);
    QCOMPARE(w->lines().GdMx()->textMatrix(1, 0), QStringLiteral("G1"));
}

void TestStockDocKinds::auditOfEveryUnauditedReadsEachOnce_data()
{
    QTest::addColumn<TracedKind>("kind");
    QTest::addColumn<double>("valued");
    QTest::newRow("purchase receipt")
        << TracedKind{windowOf<PurchaseReceiptWindow>(), PurchaseReceiptPolicy, "A001"} << 10.5;
    // Valued at cost by the posting: 2 x 3 + 1 x 2.
    QTest::newRow("department issue")
        << TracedKind{windowOf<DepartmentIssueWindow>(), DepartmentIssuePolicy, "P001"} << 8.0;
}

// "Every unaudited" audits each listed document through the service, each read once,
// and the list shows what each was posted with; the window shows the last row once.
void TestStockDocKinds::auditOfEveryUnauditedReadsEachOnce()
{
    QFETCH(TracedKind, kind);
    QFETCH(double, valued);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    for (const QString& number : {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")})
        saveTraced(set, kind, number);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    Grid* list = control<Grid>(w.get(), "GD");
    chooseScope(1);
    const QStringList statements = traced(set.db(), [&] { trigger(w.get(), "Menu_Ok"); });
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F1 LIKE 'D_' AND SRT <> ''")).toInt(), 3);
    QCOMPARE(headerReads(statements).size(), 4);
    QCOMPARE(lineReads(statements).size(), 4);
    QCOMPARE(list->rows(), 4);
    // An outbound kind lists the posted amount as its plain number text.
    const QString amount = kind.policy().texts.amountAsNumberText ? NumText(valued)
                                                                  : FormatNumber(valued, set.app().AmountFormat);
    for (int r = 1; r < list->rows(); ++r) {
        QCOMPARE(list->textMatrix(r, 4), set.app().OperatorName);
        QCOMPARE(list->textMatrix(r, 5), amount);
    }
    QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), list->textMatrix(list->rows() - 1, 0));
}

void TestStockDocKinds::walksRunUnderTheBusyPointer_data()
{
    addTracedKinds();
}

// Auditing and taking back re-walk the running figures of every later line of the goods,
// which takes a while on a long history: the hourglass shows while the walks run, and the
// arrow is back once they are done. Audited as the shown document, taken back, then
// audited again with every unaudited one where the kind offers that scope.
void TestStockDocKinds::walksRunUnderTheBusyPointer()
{
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 0), QStringLiteral("D1"));
    const QList<Qt::CursorShape> busy{Qt::WaitCursor, Qt::WaitCursor};  // one walk for each goods, G1 and G2

    if (!kind.yesNo)
        chooseScope(0);
    QCOMPARE(pointersOfTheWalks(set.db(), [&] { trigger(w.get(), "Menu_Ok"); }), busy);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(pointersOfTheWalks(set.db(), [&] { trigger(w.get(), "Menu_noOk"); }), busy);
    QVERIFY(!QGuiApplication::overrideCursor());
    if (!kind.yesNo) {
        chooseScope(1);
        QCOMPARE(pointersOfTheWalks(set.db(), [&] { trigger(w.get(), "Menu_Ok"); }), busy);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT SRT <> '' FROM TB1 WHERE F1 = 'D1'")).toBool(), !kind.yesNo);
}

void TestStockDocKinds::lineDoubleClickShowsThePicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("editing");
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"}) {
        QTest::addRow("%s, browsing", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, editing", kind) << QString::fromLatin1(kind) << true;
    }
}

// A double click on a line shows its goods' picture, titled with the line's name, whether
// the document is browsed or edited.
void TestStockDocKinds::lineDoubleClickShowsThePicture()
{
    QFETCH(QString, kind);
    QFETCH(bool, editing);
    FreshAccountSet set;
    prepare(set);
    QDir(set.app().AccountSetFolder).mkpath(QStringLiteral("图片"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(set.app().AccountSetFolder + QStringLiteral("图片/G1.png")));
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9 = '#PicPath#\\G1.png' WHERE F1 = 'G1'"));
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    if (editing)
        trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, editing ? 2 : 0);
    Grid* lines = w->lines().GdMx();
    const int name = w->lines().col(LineRole::Name);
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QString title;
    WhenModal([&title](QWidget* viewer) {
        title = viewer->windowTitle();
        viewer->close();
    });
    const QPoint at = lines->cellRect(1, name).center();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(lines->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(lines->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(title, lines->textMatrix(1, name));
    QVERIFY(title.startsWith(QStringLiteral("螺丝")));
    QCOMPARE(msgs.count(), 0);
    if (editing)
        trigger(w.get(), "Menu_cancel");
}

void TestStockDocKinds::goodsPickersOfferQuickAdd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("offered");
    QTest::newRow("purchase receipt") << "purchase receipt" << true;
    QTest::newRow("sales delivery") << "sales delivery" << false;
    QTest::newRow("department issue") << "department issue" << false;
    QTest::newRow("purchase return") << "purchase return" << false;
    QTest::newRow("rework return") << "rework return" << false;
    QTest::newRow("customer return") << "customer return" << false;
    QTest::newRow("department return") << "department return" << false;
}

// The goods pickers of the strip and of a code cell offer "→ 新 增 资 料" where the kind does.
void TestStockDocKinds::goodsPickersOfferQuickAdd()
{
    QFETCH(QString, kind);
    QFETCH(bool, offered);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    QList<bool> shown;
    const auto look = [&shown](QWidget* picker) {
        auto* add = control<QPushButton>(picker, "Cmd0");
        QCOMPARE(add->text(), QStringLiteral("→ 新 增 资 料"));
        shown << !add->isHidden();
        static_cast<QDialog*>(picker)->reject();
    };
    WhenModal(look);
    control<QPushButton>(w.get(), "CmdQry")->click();
    w->lines().editAt(1, LineRole::Code);
    WhenModal(look);
    QTest::mousePress(control<QPushButton>(w.get(), "CmdQuery"), Qt::LeftButton);
    QCOMPARE(shown, (QList<bool>{offered, offered}));
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocKinds::unknownCellCodeIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("purchase receipt")
        << "purchase receipt"
        << QStringLiteral("货品资料库中不存在这个货品编码！\r\r请在顶部 “货品编码”栏输入模糊查找条件，并点击“？”按钮查找系统中存在的"
                          "货品编码，\r\r或在基础数据中增加新的货品资料！");
    QTest::newRow("sales delivery") << "sales delivery" << QStringLiteral("无效的货品编码!");
    QTest::newRow("department issue") << "department issue" << QStringLiteral("无效的货品编码!");
    QTest::newRow("customer return") << "customer return" << QStringLiteral("无效的货品编码!");
    QTest::newRow("department return") << "department return" << QStringLiteral("无效的货品编码!");
}

// A code typed into a code cell that no goods has is told in the kind's words; the line stays empty.
void TestStockDocKinds::unknownCellCodeIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    trigger(w.get(), "Menu_Add");
    msgs.expect(told);
    typeIntoCell(*w, 1, 0, QStringLiteral("NOSUCH"));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().text, told);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(w->lines().GdMx()->textMatrix(1, 0), QString());
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocKinds::pickerButtonsOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("attributeButton");
    QTest::addColumn<QString>("unitTip");
    QTest::addColumn<QColor>("editorBack");  // invalid: a text box's own
    QTest::newRow("purchase receipt") << "purchase receipt" << "∵" << "" << QColor();
    QTest::newRow("sales delivery") << "sales delivery" << "…" << "查找货品编码资料" << QColor(0xC0, 0xFF, 0xC0);
    QTest::newRow("department issue") << "department issue" << "…" << "查找货品编码资料" << QColor(0xC0, 0xFF, 0xC0);
}

// The attribute picker's button over a cell, the unit picker's tool tip and the cell
// editor's background are the kind's.
void TestStockDocKinds::pickerButtonsOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, attributeButton);
    QFETCH(QString, unitTip);
    QFETCH(QColor, editorBack);
    FreshAccountSet set;
    prepare(set);
    set.app().HpsxName = QStringLiteral("批号");
    set.app().ShowUnitPicker = 1;
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    auto* unitPicker = control<QPushButton>(w.get(), "CmdQGys");
    QVERIFY(unitPicker->isVisible());
    QCOMPARE(unitPicker->toolTip(), unitTip);
    typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
    w->lines().editAt(1, LineRole::Attribute);
    auto* attributePicker = control<QPushButton>(w.get(), "CmdSX");
    QVERIFY(attributePicker->isVisible());
    QCOMPARE(attributePicker->text(), attributeButton);
    QCOMPARE(attributePicker->toolTip(), QStringLiteral("查找货品编码资料"));
    QLineEdit* editor = w->lines().TxtEnter();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->palette().color(QPalette::Base),
             editorBack.isValid() ? editorBack : QLineEdit().palette().color(QPalette::Base));
    trigger(w.get(), "Menu_cancel");
}

void TestStockDocKinds::emptyLinesStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    QTest::newRow("purchase receipt") << "purchase receipt" << "无货品信息";
    QTest::newRow("sales delivery") << "sales delivery" << "无信息";
    QTest::newRow("department issue") << "department issue" << "无信息";
}

// A document without lines (a new one) says so in the status line, in the kind's words.
void TestStockDocKinds::emptyLinesStatus()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    FreshAccountSet set;
    prepare(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    {
        MessageScript msgs;
        auto w = openDocKind(set.app(), kind);
        trigger(w.get(), "Menu_Add");
        QCOMPARE(frame.panels.value(4), status);
        trigger(w.get(), "Menu_cancel");
    }
    set.app().MainWindow = nullptr;
}

void TestStockDocKinds::listNoteWidensWithoutAmount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("pricesSeen");
    QTest::addColumn<bool>("wide");
    QTest::newRow("purchase receipt, prices hidden") << "purchase receipt" << false << false;
    QTest::newRow("sales delivery, prices seen") << "sales delivery" << true << false;
    QTest::newRow("sales delivery, prices hidden") << "sales delivery" << false << true;
    QTest::newRow("department issue") << "department issue" << true << true;
}

// Where the kind says so, the list's note takes a quarter of the list while the amount is hidden.
void TestStockDocKinds::listNoteWidensWithoutAmount()
{
    QFETCH(QString, kind);
    QFETCH(bool, pricesSeen);
    QFETCH(bool, wide);
    FreshAccountSet set;
    prepare(set);
    if (!pricesSeen) {
        set.app().CanSeeCost = 0;
        set.app().CanSeeProfit = 0;
    }
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1200, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->columnWidth(5) > 0, pricesSeen && !wide);
    const int seventh = list->columnWidth(0);
    const int note = list->columnWidth(6);
    QVERIFY(seventh > 0);
    if (wide)
        QVERIFY2(std::abs(note * 4 - seventh * 7) <= 4 * 4, qPrintable(QStringLiteral("%1 %2").arg(note).arg(seventh)));
    else
        QCOMPARE(note, seventh);
}

void TestStockDocKinds::stripCodeUpperCasedAsTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("upper");
    QTest::newRow("purchase receipt") << "purchase receipt" << true;
    QTest::newRow("sales delivery") << "sales delivery" << true;
    // A count's box, fed mostly by a scanner, takes the code as it comes.
    QTest::newRow("stocktaking") << "stocktaking" << false;
}

// Letters typed into the strip's code box become upper case as they are typed, so a code
// typed in lower case adds to the line that holds its goods instead of making a second one.
void TestStockDocKinds::stripCodeUpperCasedAsTyped()
{
    QFETCH(QString, kind);
    QFETCH(bool, upper);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    auto* code = control<QLineEdit>(w.get(), "TxtHPBM");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("g1"));
    QCOMPARE(code->text(), upper ? QStringLiteral("G1") : QStringLiteral("g1"));
    if (upper) {
        control<QLineEdit>(w.get(), "TxtSL")->setText(QStringLiteral("2"));
        control<QPushButton>(w.get(), "CmdEnter")->click();
        code->clear();
        QTest::keyClicks(code, QStringLiteral("g1"));
        control<QLineEdit>(w.get(), "TxtSL")->setText(QStringLiteral("3"));
        control<QPushButton>(w.get(), "CmdEnter")->click();
        Grid* lines = w->lines().GdMx();
        QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
        QCOMPARE(LeadValue(lines->textMatrix(1, w->lines().col(LineRole::Quantity))), 5.0);
        QCOMPARE(lines->textMatrix(2, 0), QString());
    }
    QCOMPARE(msgs.count(), 0);
    trigger(w.get(), "Menu_cancel");
}

// Back on the list tab, the list has the focus: the arrow keys move through the documents.
void TestStockDocKinds::listTabTakesTheFocus()
{
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, QStringLiteral("sales delivery"), QStringLiteral("N1"));
    saveDocOfKind(set, QStringLiteral("sales delivery"), QStringLiteral("N2"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), QStringLiteral("sales delivery"));
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    tabs->setCurrentIndex(1);
    tabs->setFocus();
    tabs->setCurrentIndex(0);
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->row(), 2);
}

void TestStockDocKinds::browsingHeaderTakesNoTyping_data()
{
    addTracedKinds();
}

// Browsing a document on the detail tab: every header box (the number, the paid amount
// and the extra item among them) passes a click's focus on to the tab strip and takes
// no key. While editing, a box that gets the focus turns light cyan and selects its text,
// and takes its own colour back when the focus leaves.
void TestStockDocKinds::browsingHeaderTakesNoTyping()
{
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    const int extra = DocTypeOf(kind.policy().type).extraItemSetting();
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {extra});
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, '合同号')"), {extra});
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'HT-1', F10 = '附注一' WHERE F1 = 'D1'"));
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    tabs->setCurrentIndex(1);
    const QString extraBox = kind.policy().texts.boxNames.value(8);
    QCOMPARE(w->findChild<QLineEdit*>(extraBox.isEmpty() ? QStringLiteral("Txt8") : extraBox)->text(), QStringLiteral("HT-1"));
    QWidget* page = control<QWidget>(w.get(), "Frm");
    const QList<QLineEdit*> boxes = page->findChildren<QLineEdit*>();
    int tried = 0;
    for (QLineEdit* box : boxes) {
        static const QRegularExpression headerBox(QStringLiteral("^Txt\\d+$"));
        if (!box->isVisible() || !headerBox.match(box->objectName()).hasMatch())
            continue;
        ++tried;
        const QString before = box->text();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY2(!box->hasFocus(), qPrintable(box->objectName()));
        QCOMPARE(QApplication::focusWidget(), tabs);
        QTest::keyClicks(box, QStringLiteral("D2"));
        QCOMPARE(box->text(), before);
    }
    QVERIFY(tried >= 6);
    QCOMPARE(tabs->currentIndex(), 1);

    trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    auto* note = control<QLineEdit>(w.get(), "Txt6");
    const QColor own = note->palette().color(QPalette::Base);
    note->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(note->selectedText(), QStringLiteral("附注一"), TestWaitMs());
    QCOMPARE(note->palette().color(QPalette::Base), EditFocusColour::editColour());
    QCOMPARE(EditFocusColour::editColour(), QColor(192, 255, 255));
    QTest::keyClicks(note, QStringLiteral("N2"));
    QCOMPARE(note->text(), QStringLiteral("N2"));
    w->lines().GdMx()->setFocus();
    QCOMPARE(note->palette().color(QPalette::Base), own);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(note->text(), QStringLiteral("附注一"));
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::unauditActsOnTheLoadedDocument_data()
{
    addTracedKinds();
}

// Two audited documents D1 and D2; D1 is shown on the detail tab, and its number box is
// made to read D2. The unaudit takes back D1, the document it loaded, and leaves D2.
void TestStockDocKinds::unauditActsOnTheLoadedDocument()
{
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    for (const QString& number : {QStringLiteral("D1"), QStringLiteral("D2")}) {
        saveTraced(set, kind, number);
        QCOMPARE(AuditStockDoc(set.app(), kind.policy(), number), QString());
    }
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("D1"));
    list->setRow(1);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    control<QLineEdit>(w.get(), "Txt0")->setText(QStringLiteral("D2"));
    trigger(w.get(), "Menu_noOk");
    const auto auditor = [&](const char* number) {
        return set.db().scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = ?"), {QString::fromLatin1(number)}).toString();
    };
    QCOMPARE(auditor("D1"), QString());
    QCOMPARE(auditor("D2"), set.app().OperatorName);
    QCOMPARE(list->textMatrix(1, 4), QString());
    QCOMPARE(list->textMatrix(2, 4), set.app().OperatorName);
    // The document is not shown again: the boxes stay as they were, the auditor's emptied.
    QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), QStringLiteral("D2"));
    QCOMPARE(control<QLineEdit>(w.get(), "Txt4")->text(), QString());
}

void TestStockDocKinds::auditQuestionsOfTheKind_data()
{
    QTest::addColumn<TracedKind>("kind");
    QTest::addColumn<bool>("unauditYesByDefault");
    QTest::newRow("purchase receipt") << TracedKind{windowOf<PurchaseReceiptWindow>(), PurchaseReceiptPolicy, "A001"}
                                      << false;
    QTest::newRow("purchase return")
        << TracedKind{windowOf<PurchaseReturnWindow>(), PurchaseReturnPolicy, "A001", true} << true;
    QTest::newRow("rework return") << TracedKind{windowOf<ReworkReturnWindow>(), ReworkReturnPolicy, "P001", true}
                                   << true;
    QTest::newRow("customer return")
        << TracedKind{windowOf<CustomerReturnWindow>(), CustomerReturnPolicy, "B001", true} << true;
    QTest::newRow("department return")
        << TracedKind{windowOf<DepartmentReturnWindow>(), DepartmentReturnPolicy, "P001", true} << true;
    QTest::newRow("stocktaking") << TracedKind{windowOf<C2>(), StocktakingPolicy, StocktakingUnit()} << false;
}

namespace {

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("QString::arg")))
        g_warnings << text;
}

}  // namespace

// The audit asks its question and the unaudit its first warning with the kind's default
// button (Yes for the returns, No for the others); neither text is left with a place its
// goods word does not fill (Qt warns of that on the console).
void TestStockDocKinds::auditQuestionsOfTheKind()
{
    QFETCH(TracedKind, kind);
    QFETCH(bool, unauditYesByDefault);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!kind.yesNo)
        chooseScope(0);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    trigger(w.get(), "Menu_Ok");
    const int asked = msgs.count();
    trigger(w.get(), "Menu_noOk");
    qInstallMessageHandler(previous);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'D1'")).toString(), QString());
    QVERIFY(msgs.count() > asked);
    const RecordedMessage& warning = msgs.recorded().at(asked);
    QVERIFY(warning.text.contains(QStringLiteral("撤销审核")));
    QCOMPARE(warning.buttons(), int(MB::YesNo));
    QCOMPARE((warning.style & MB::DefaultButton2) == 0, unauditYesByDefault);
}

void TestStockDocKinds::returnLinesExportFigures_data()
{
    QTest::addColumn<TracedKind>("kind");
    QTest::newRow("purchase return") << TracedKind{windowOf<PurchaseReturnWindow>(), PurchaseReturnPolicy, "A001"};
    QTest::newRow("rework return") << TracedKind{windowOf<ReworkReturnWindow>(), ReworkReturnPolicy, "P001"};
    QTest::newRow("customer return") << TracedKind{windowOf<CustomerReturnWindow>(), CustomerReturnPolicy, "B001"};
    QTest::newRow("department return")
        << TracedKind{windowOf<DepartmentReturnWindow>(), DepartmentReturnPolicy, "P001"};
}

// A return's lines go to a workbook with the quantity (without its unit), the price and
// the amount as numbers.
void TestStockDocKinds::returnLinesExportFigures()
{
    SKIP_WITHOUT_OPENPYXL();
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.xlsx"));
    exportShown(w.get(), file, msgs);
    const QVector<QVector<PeerCell>> rows = OpenpyxlRead(file);
    const Grid* grid = w->lines().GdMx();
    int found = 0;
    for (const QVector<PeerCell>& row : rows) {
        if (row.size() < 6 || row[0].value.toString() != QStringLiteral("G1"))
            continue;
        ++found;
        for (int c : {3, 4, 5})
            QCOMPARE(row[c].type, QStringLiteral("n"));
        QCOMPARE(row[3].value.toDouble(), 2.0);
        QCOMPARE(row[4].value.toDouble(), grid->textMatrix(1, 4).toDouble());
        QCOMPARE(row[5].value.toDouble(), grid->textMatrix(1, 5).toDouble());
    }
    QCOMPARE(found, 1);
}

void TestStockDocKinds::listRowAfterSaveIsTheRowReadBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("qty");     // of G1, 10 in stock at 2.5 (a count: the counted quantity)
    QTest::addColumn<QString>("paid");    // typed into the paid amount box, "" = none typed
    QTest::addColumn<QString>("saved");   // the list's amount cell after the save: a number text
    QTest::addColumn<QString>("listed");  // the same cell as the list reads it back
    QTest::newRow("stocktaking, loss") << "stocktaking" << "4" << "" << "-15" << "-15.00";
    QTest::newRow("stocktaking, surplus") << "stocktaking" << "13" << "" << "7.5" << "7.50";
    QTest::newRow("purchase receipt") << "purchase receipt" << "3" << "1234567.89" << "7.5" << "7.50";
    QTest::newRow("sales delivery") << "sales delivery" << "3" << "" << "27" << "27.00";
    // The returns store their amounts with the sign turned: listed, it is turned back. Their
    // save keeps the amount box in the amount pattern's form.
    QTest::newRow("purchase return") << "purchase return" << "3" << "1234567.89" << "7.50" << "7.50";
    QTest::newRow("purchase return, nothing paid") << "purchase return" << "3" << "" << "7.50" << "7.50";
    QTest::newRow("customer return") << "customer return" << "3" << "1234567.89" << "27.00" << "27.00";
    QTest::newRow("department return") << "department return" << "3" << "1234567.89" << "7.50" << "7.50";
}

// The list row a save leaves is the row the list reads back from the books ("列出全部"),
// every cell of it, the hidden ones the detail tab is filled from too; only the amount is
// the save's form of the amount box (where the kind's save makes it a number text) until
// the list is read again, and the outbound assembly quantity the box's text.
void TestStockDocKinds::listRowAfterSaveIsTheRowReadBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, qty);
    QFETCH(QString, paid);
    QFETCH(QString, saved);
    QFETCH(QString, listed);
    FreshAccountSet set;
    prepare(set);
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 10 WHERE F1 = 'G1'"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    trigger(w.get(), "Menu_Add");
    if (kind == QLatin1String("stocktaking")) {
        typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
        typeIntoCell(*w, 1, 4, qty);
    } else {
        const bool department = kind.startsWith(QLatin1String("department"));
        const bool customer = kind.startsWith(QLatin1String("sales")) || kind.startsWith(QLatin1String("customer"));
        control<QComboBox>(w.get(), "CmbLB")
            ->setEditText(department ? QStringLiteral("P001") : customer ? QStringLiteral("B001") : QStringLiteral("A001"));
        stripLine(*w, QStringLiteral("G1"), qty);
        if (!paid.isEmpty())
            control<QLineEdit>(w.get(), "Txt7")->setText(paid);
    }
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->Edstu, 0);
    Grid* list = control<Grid>(w.get(), "GD");
    const auto row = [list](int r) {
        QStringList cells;
        for (int c = 0; c < list->cols(); ++c)
            cells << list->textMatrix(r, c);
        return cells;
    };
    const QStringList savedRow = row(list->rows() - 1);
    QCOMPARE(savedRow[5], saved);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt5")->text(), saved);

    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmdQuery->click();
    });
    trigger(w.get(), "Menu_query");
    QCOMPARE(list->rows(), 2);
    if (!paid.isEmpty()) {
        // Deleted at another workstation, the document is shown from its list row alone:
        // the paid amount is the one typed.
        set.db().execute(QStringLiteral("DELETE FROM TB1"));
        control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
        QCOMPARE(control<QLineEdit>(w.get(), "Txt7")->text(), paid);
    }
    QStringList readBack = row(1);
    QCOMPARE(readBack[5], listed);
    readBack[5] = saved;
    if (list->cols() == 15) {
        // No assembly: the box was empty, the quantity is stored and read back as 0.
        QCOMPARE(savedRow[9], QString());
        QCOMPARE(readBack[9], QStringLiteral("0"));
        readBack[9] = savedRow[9];
    }
    QCOMPARE(readBack, savedRow);
    QCOMPARE(msgs.count(), 0);
}

// The cell editor open on a line's remark has scrolled the line grid
// sideways; the saved document, and a document shown again after the clerk
// scrolled, show the lines from their first column: the code whole.
void TestStockDocKinds::linesShowTheirFirstColumnAfterASave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("quantityCol");
    QTest::addColumn<int>("discountCol");  // -1: none
    QTest::addColumn<int>("remarkCol");
    QTest::newRow("stocktaking") << QStringLiteral("stocktaking") << 4 << -1 << 8;
    QTest::newRow("sales delivery after its discount") << QStringLiteral("sales delivery") << 3 << 5 << 8;
}

void TestStockDocKinds::linesShowTheirFirstColumnAfterASave()
{
    QFETCH(QString, kind);
    QFETCH(int, quantityCol);
    QFETCH(int, discountCol);
    QFETCH(int, remarkCol);
    FreshAccountSet set;
    prepare(set);
    // A goods name as long as a clerk's, longer than the name column's share of the lines,
    // and sales with a discount column.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F2 = ? WHERE F1 = 'G1'"),
                     {QStringLiteral("不锈钢六角头螺栓全螺纹M8×40（镀锌钝化，性能等级A2-70）")});
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 3196"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (3196, 1)"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(480, 420);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    if (kind != QLatin1String("stocktaking"))
        control<QComboBox>(w.get(), "CmbLB")->setEditText(QStringLiteral("B001.客户一"));
    typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
    typeIntoCell(*w, 1, quantityCol, QStringLiteral("2"));
    if (discountCol >= 0)
        typeIntoCell(*w, 1, discountCol, QStringLiteral("0.9"));
    Grid* lines = w->lines().GdMx();
    lines->setCurrent(1, remarkCol);
    w->lines().GdMx_Click();
    QVERIFY(!w->lines().TxtEnter()->isHidden());
    w->lines().TxtEnter()->setText(QStringLiteral("外包装破损"));
    QScrollBar* across = lines->horizontalScrollBar();
    QVERIFY2(across->value() > 0, "the cell editor left the grid at its first column: the window is too wide");
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->Edstu, 0);
    QCoreApplication::processEvents();
    QCOMPARE(lines->textMatrix(1, remarkCol), QStringLiteral("外包装破损"));
    QCOMPARE(across->value(), 0);
    QCOMPARE(lines->columnViewportPosition(0), 0);

    across->setValue(across->maximum());
    QVERIFY(across->value() > 0);
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QCOMPARE(across->value(), 0);
    QCOMPARE(lines->columnViewportPosition(0), 0);
}

namespace {

// One row per kind, the kind's name its tag and its only column.
void addKindRows(std::initializer_list<const char*> kinds)
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

}  // namespace

void TestStockDocKinds::colourSetElsewhereOutlivesAnEdit_data()
{
    addKindRows({"purchase receipt", "sales delivery", "customer return", "stocktaking"});
}

// Two workstations on one file: the other one starts editing a document; this one
// colours its list row and its second line; the other one then changes the note and
// saves. The edit is stored and the colours stay, in the books and on the other one's
// screen.
void TestStockDocKinds::colourSetElsewhereOutlivesAnEdit()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    const QString no = QStringLiteral("N1");
    saveDocOfKind(set, kind, no, true);
    MessageScript msgs;
    const std::unique_ptr<App> otherApp = otherWorkstation(set);
    auto theirs = openDocKind(*otherApp, kind);
    theirs->resize(1000, 600);
    theirs->show();
    control<QTabBar>(theirs.get(), "TabS")->setCurrentIndex(1);
    QCOMPARE(theirs->lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    trigger(theirs.get(), "Menu_edit");
    QCOMPARE(theirs->Edstu, 2);

    auto mine = openDocKind(set.app(), kind);
    mine->resize(1000, 600);
    mine->show();
    colourRow(*mine, control<Grid>(mine.get(), "GD"), 1);
    control<QTabBar>(mine.get(), "TabS")->setCurrentIndex(1);
    colourRow(*mine, mine->lines().GdMx(), 2);
    const qint64 red = Grid::colorToValue(QColor(255, 0, 0));
    const QString lineColours = QStringLiteral("SELECT group_concat(F1 || ':' || ifnull(BColor, ''), ' ') "
                                               "FROM (SELECT F1, BColor FROM TB11 WHERE F0 = ? ORDER BY Oid)");
    const QString coloured = QStringLiteral("G1: G2:%1").arg(red);
    QCOMPARE(db.scalar(lineColours, {no}).toString(), coloured);
    QCOMPARE(db.scalar(QStringLiteral("SELECT BColor FROM TB1 WHERE F1 = ?"), {no}).toLongLong(), red);

    control<QLineEdit>(theirs.get(), "Txt6")->setText(QStringLiteral("改过"));
    trigger(theirs.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(theirs->Edstu, 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F10 FROM TB1 WHERE F1 = ?"), {no}).toString(), QStringLiteral("改过"));
    QCOMPARE(db.scalar(lineColours, {no}).toString(), coloured);
    QCOMPARE(db.scalar(QStringLiteral("SELECT BColor FROM TB1 WHERE F1 = ?"), {no}).toLongLong(), red);
    // The other one's screen shows what is stored: the document shown again and its list row.
    Grid* theirLines = theirs->lines().GdMx();
    QCOMPARE(theirLines->cellBackColor(2, 0), QColor(255, 0, 0));
    QVERIFY(theirLines->cellBackColor(1, 0) != QColor(255, 0, 0));
    QCOMPARE(control<Grid>(theirs.get(), "GD")->cellBackColor(1, 0), QColor(255, 0, 0));
}

namespace {

// Types `text` into `box` key by key, as a clerk does (characters beyond Latin-1 too).
void typeKeys(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void showActive(QWidget* w)
{
    w->resize(1000, 600);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
}

// The audit asked for as the kind asks: the scope dialog's shown document, else Yes.
bool asksTheScope(const QString& kind)
{
    return kind == QLatin1String("purchase receipt") || kind == QLatin1String("sales delivery") ||
           kind == QLatin1String("stocktaking");
}

}  // namespace

void TestStockDocKinds::typedPaidAmount_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");  // the received (paid) amount's box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");  // a text that is no plain number is not stored
    for (const auto& [kind, box] : {std::pair{"sales delivery", "Txt10"}, {"customer return", "Txt7"}}) {
        QTest::addRow("%s, 50元", kind) << kind << box << "50元" << true;
        QTest::addRow("%s, 5 0", kind) << kind << box << "5 0" << false;
        QTest::addRow("%s, 1,000", kind) << kind << box << "1,000" << true;
    }
}

// The settlement follows the numeric value of the amount being typed, so the clerk's
// choice among the paid items stays; the save stores the amount as a number or refuses
// the text, and never stores it as 0.
void TestStockDocKinds::typedPaidAmount()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    trigger(w.get(), "Menu_Add");
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("10"));
    auto* paid = w->findChild<QLineEdit*>(box);
    QVERIFY(paid && paid->isVisible());
    auto* settlement = control<QComboBox>(w.get(), "CmbK");
    const QStringList paidItems{QStringLiteral("余款记入应收账"), QStringLiteral("按实付款结算")};
    paid->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(paid->hasFocus(), TestWaitMs());
    typeKeys(paid, typed.left(1));
    QCOMPARE(itemsOf(settlement), paidItems);
    settlement->setCurrentIndex(1);
    typeKeys(paid, typed.mid(1));
    QCOMPARE(paid->text(), typed);
    QCOMPARE(itemsOf(settlement), paidItems);
    QCOMPARE(settlement->currentIndex(), 1);
    if (refused)
        msgs.expect(QStringLiteral("[%1]不是有效的数字，请重新输入！").arg(typed));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    if (refused) {
        QCOMPARE(w->Edstu, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(paid->hasFocus(), TestWaitMs());
        paid->selectAll();
        typeKeys(paid, QStringLiteral("50"));
        QCOMPARE(settlement->currentIndex(), 1);
        trigger(w.get(), "Menu_save");
        QCOMPARE(msgs.count(), 1);
    }
    QCOMPARE(w->Edstu, 0);
    const RecordSet head = db.query(QStringLiteral("SELECT abs(K9), K, Kstr FROM TB1"));
    QCOMPARE(head.rowCount(), 1);
    QCOMPARE(head.value(0, 0).toDouble(), 50.0);
    QCOMPARE(head.value(0, 1).toInt(), 1);
    QCOMPARE(head.text(0, 2), QStringLiteral("按实付款结算"));
    QCOMPARE(paid->text(), QStringLiteral("50.00"));
    QCOMPARE(control<QLabel>(w.get(), "Lab8")->text(), QStringLiteral("按实付款结算"));
}

void TestStockDocKinds::numberKeptAsTypedUntilTheChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");  // the number box after the future date was not confirmed
    // A return to stock cleans the number only after the date questions; the other kinds
    // at once, after the empty-number check.
    QTest::newRow("customer return") << "customer return" << "TK 07";
    QTest::newRow("purchase return") << "purchase return" << "TK07";
    QTest::newRow("purchase receipt") << "purchase receipt" << "TK07";
}

void TestStockDocKinds::numberKeptAsTypedUntilTheChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    trigger(w.get(), "Menu_Add");
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
    control<QDateEdit>(w.get(), "DTP1")->setDate(QDate::currentDate().addDays(1));
    auto* number = control<QLineEdit>(w.get(), "Txt0");
    number->setText(QStringLiteral("TK 07"));
    msgs.expect(QStringLiteral("是未来的日期"), MB::No);
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(number->text(), shown);
    msgs.expect(QStringLiteral("是未来的日期"), MB::Yes);
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(number->text(), QStringLiteral("TK07"));
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F1 FROM TB1")).toString(), QStringLiteral("TK07"));
}

void TestStockDocKinds::stockShortageToldInTwoBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");  // of the window's refusal
    QTest::newRow("sales delivery") << "sales delivery" << "";
    QTest::newRow("purchase return") << "purchase return" << "提示";
}

// An audit refused for want of stock: the stock check tells the shortage in a box of its
// own (no title), then the window its refusal, each with the information icon; nothing is
// posted.
void TestStockDocKinds::stockShortageToldInTwoBoxes()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    FreshAccountSet set;
    prepare(set);
    set.app().NoOverIssue = 1;
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    const QStringList before = PostingSnapshot(set.db());
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    if (asksTheScope(kind))
        chooseScope(0);
    else
        msgs.expect(QStringLiteral("真的要继续吗？"), MB::Yes);
    msgs.expect(QStringLiteral("库存数量不足！")).expect(QStringLiteral("存量不足，不能出库!"));
    trigger(w.get(), "Menu_Ok");
    QCOMPARE(msgs.pending(), 0);
    const QList<RecordedMessage>& told = msgs.recorded();
    QVERIFY(told.size() >= 2);
    const RecordedMessage& check = told[told.size() - 2];
    QCOMPARE(check.text,
             QStringLiteral("日期：%1　：G1  库存数量不足！\r\r当天库存量：0").arg(DateText(QDate::currentDate())));
    const RecordedMessage& refusal = told.last();
    QCOMPARE(refusal.text, QStringLiteral("在单据[N1]中，第 1 行[G1]存量不足，不能出库!"));
    QCOMPARE(check.title, QString());
    QCOMPARE(refusal.title, title);
    for (const RecordedMessage* m : {&check, &refusal})
        QCOMPARE(m->icon(), int(MB::Information));
    QCOMPARE(PostingSnapshot(set.db()), before);
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 4), QString());
}

void TestStockDocKinds::listCommandsLeaveTheLinesStatus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    for (const char* kind : {"purchase receipt", "sales delivery", "customer return", "stocktaking"})
        for (const char* command : {"audit", "unaudit", "print", "delete answered No", "delete"})
            QTest::addRow("%s, %s", kind, command) << QString::fromLatin1(kind) << QString::fromLatin1(command);
}

// A command from the list that shows the document behind the current list row (audit,
// unaudit, print) leaves the status line counting that document's lines, not the list's
// documents. A delete shows no document: the status line stays the list's, and a delete
// carried out counts the list again, which lost a row.
void TestStockDocKinds::listCommandsLeaveTheLinesStatus()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    FreshAccountSet set;
    prepare(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    // One stocktaking waits unaudited at a time: the other two are posted first.
    for (const QString& no : {QStringLiteral("N1"), QStringLiteral("N3"), QStringLiteral("N2")}) {
        saveDocOfKind(set, kind, no, true);
        if (kind == QLatin1String("stocktaking") && no != QLatin1String("N2"))
            QCOMPARE(AuditStocktaking(set.app(), no), QString());
    }
    const QDir bin(QStringLiteral(VX_BIN_DIR));
    for (const QString& name : bin.entryList({QStringLiteral("*.vxp")}, QDir::Files))
        QVERIFY(QFile::copy(bin.filePath(name), set.programFolder() + name));
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    {
        auto w = openDocKind(set.app(), kind);
        showActive(w.get());
        Grid* list = control<Grid>(w.get(), "GD");
        list->setRow(2);
        QCOMPARE(list->textMatrix(2, 0), QStringLiteral("N2"));
        const QString listStatus = QStringLiteral("共 3 条记录 当前为第 2 条");
        const QString linesStatus = QStringLiteral("共 2 条记录 当前为第 1 条");
        QCOMPARE(frame.panels.value(4), listStatus);
        const auto audit = [&] {
            if (asksTheScope(kind))
                chooseScope(0);
            else
                msgs.expect(QStringLiteral("真的要继续吗？"), MB::Yes);
            trigger(w.get(), "Menu_Ok");
            QCOMPARE(list->textMatrix(2, 4), set.app().OperatorName);
        };
        QString shown = linesStatus;
        if (command == QLatin1String("audit")) {
            audit();
        } else if (command == QLatin1String("unaudit")) {
            audit();
            frame.setStatusText(4, listStatus);
            // The kind's warnings are answered Yes.
            msgs.allowAny(MB::Yes);
            trigger(w.get(), "Menu_noOk");
            QCOMPARE(list->textMatrix(2, 4), QString());
        } else if (command == QLatin1String("print")) {
            QString printed;
            WhenModal([&printed](QWidget* d) {
                auto* window = qobject_cast<Myprn*>(d);
                QVERIFY(window);
                printed = namedValue(window->engine(), QStringLiteral("DanNo"));
                window->close();
            });
            trigger(w.get(), "Menu_prn0");
            QCOMPARE(printed, QStringLiteral("N2"));
        } else {
            const bool carriedOut = command == QLatin1String("delete");
            msgs.expect(QStringLiteral("真的要删除编码为N2的单据吗？"), carriedOut ? MB::Yes : MB::No);
            trigger(w.get(), "Menu_del");
            QCOMPARE(list->rows(), carriedOut ? 3 : 4);
            QCOMPARE(list->textMatrix(2, 0), carriedOut ? QStringLiteral("N3") : QStringLiteral("N2"));
            shown = carriedOut ? QStringLiteral("共 2 条记录 当前为第 2 条") : listStatus;
        }
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(control<QTabBar>(w.get(), "TabS")->currentIndex(), 0);
        QCOMPARE(frame.panels.value(4), shown);
    }
    set.app().MainWindow = nullptr;
}

void TestStockDocKinds::deleteFromTheListShowsNoDocument_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("audited");  // the first document's list row shows an auditor
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"}) {
        QTest::addRow("%s, answered No", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, audited", kind) << QString::fromLatin1(kind) << true;
    }
}

// A delete from the list reads the list's row and asks, or refuses an audited document,
// without showing the document: the detail stays empty and the status line the list's;
// then, asked again and answered Yes, it deletes the document of the row it read.
void TestStockDocKinds::deleteFromTheListShowsNoDocument()
{
    QFETCH(QString, kind);
    QFETCH(bool, audited);
    FreshAccountSet set;
    prepare(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto noFrame = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    // N1 of one line, N2 of two: the list's status and the lines' differ.
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    saveDocOfKind(set, kind, QStringLiteral("N2"), true);
    if (audited)
        set.db().execute(QStringLiteral("UPDATE TB1 SET F6 = '张三' WHERE F1 = 'N1'"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N1"));
    const QString listStatus = QStringLiteral("共 2 条记录 当前为第 1 条");
    QCOMPARE(frame.panels.value(4), listStatus);
    if (audited)
        msgs.expect(QStringLiteral("该单据已审核，不能删除！"));
    else
        msgs.expect(QStringLiteral("真的要删除编码为N1的单据吗？"), MB::No);
    trigger(w.get(), "Menu_del");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(frame.panels.value(4), listStatus);
    QCOMPARE(control<QTabBar>(w.get(), "TabS")->currentIndex(), 0);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), QString());
    QCOMPARE(w->lines().GdMx()->textMatrix(1, 0), QString());
    QCOMPARE(list->rows(), 3);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F1 IN ('N1', 'N2')")).toInt(), 2);
    if (audited)
        return;
    msgs.expect(QStringLiteral("真的要删除编码为N1的单据吗？"), MB::Yes);
    trigger(w.get(), "Menu_del");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F1 = 'N1'")).toInt(), 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB11 WHERE F0 = 'N2'")).toInt(), 2);
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N2"));
    QCOMPARE(frame.panels.value(4), QStringLiteral("共 1 条记录 当前为第 1 条"));
}

void TestStockDocKinds::settlementTextShownForSettingOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("paidBox");
    QTest::addColumn<int>("setting");  // the kind's setting: 22 on the supplier side, 23 on the customer's
    for (const auto& [kind, box] : {std::pair{"purchase receipt", "Txt7"}, {"sales delivery", "Txt10"},
                                    {"purchase return", "Txt7"}, {"customer return", "Txt7"}})
        for (int setting : {0, 1, 2})
            QTest::addRow("%s, setting %d", kind, setting) << QString::fromLatin1(kind) << QString::fromLatin1(box)
                                                           << setting;
}

// A document shown while browsing shows its settlement text only when the kind's setting is
// exactly 1; any other value but 0 keeps the paid amount shown without the text, also after
// an edit is left.
void TestStockDocKinds::settlementTextShownForSettingOne()
{
    QFETCH(QString, kind);
    QFETCH(QString, paidBox);
    QFETCH(int, setting);
    FreshAccountSet set;
    prepare(set);
    set.app().PaidOnReceipt = setting;
    set.app().ReceivedOnIssue = setting;
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), QStringLiteral("N1"));
    auto* text = control<QLabel>(w.get(), "Lab8");
    QCOMPARE(text->text(), kind.startsWith(QLatin1String("purchase")) ? QStringLiteral("记入应付账") : QStringLiteral("记入应收账"));
    QCOMPARE(text->isVisible(), setting == 1);
    QCOMPARE(control<QLineEdit>(w.get(), paidBox.toLatin1().constData())->isVisible(), setting != 0);
    trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(text->isVisible(), setting == 1);
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::unitListKeepsTheUnitsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("read");  // the units read before the read fails
    for (const char* kind : {"purchase receipt", "sales delivery", "department issue", "purchase return", "customer return"})
        for (int read : {0, 2})
            QTest::addRow("%s, %d read", kind, read) << QString::fromLatin1(kind) << read;
}

// The unit combo is filled as its units are read: a read that fails part way ends the fill
// without a word, and the units read before the failure are offered.
void TestStockDocKinds::unitListKeepsTheUnitsRead()
{
    QFETCH(QString, kind);
    QFETCH(int, read);
    FreshAccountSet set;
    prepare(set);
    // Three units of the window's kind, in code order.
    const UnitKind unitKind = kind == QLatin1String("department issue") ? UnitKind::Department
                              : kind.startsWith(QLatin1String("purchase")) ? UnitKind::Supplier
                                                                           : UnitKind::Customer;
    set.db().execute(QStringLiteral("DELETE FROM TA1 WHERE LB = ?"), {code(unitKind)});
    QStringList units;
    for (const char* c : {"K1", "K2", "K3"}) {
        AddUnit(set.db(), {QString::fromLatin1(c), QStringLiteral("单位") + QString::fromLatin1(c), unitKind});
        units << QString::fromLatin1(c) + QStringLiteral(".单位") + QString::fromLatin1(c);
    }
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w;
    {
        FailingStatements failing(set.db(), QStringLiteral("SELECT F1, F2 FROM TA1 WHERE"), read);
        w = openDocKind(set.app(), kind);
        QCOMPARE(failing.failed(), 1);
    }
    showActive(w.get());
    auto* combo = control<QComboBox>(w.get(), "CmbLB");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    QCOMPARE(offered, units.mid(0, read));
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::unauditLeavesTheDocumentAsShown_data()
{
    addKindRows({"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"});
}

// The unaudit empties the auditor of the box and of the list row and leaves the rest as it
// is shown: the current line and the status line stay; a delete after it deletes.
void TestStockDocKinds::unauditLeavesTheDocumentAsShown()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    StatusFrame frame;
    set.app().MainWindow = &frame;
    saveDocOfKind(set, kind, QStringLiteral("N1"), true);
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    {
        auto w = openDocKind(set.app(), kind);
        showActive(w.get());
        control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
        if (asksTheScope(kind))
            chooseScope(0);
        trigger(w.get(), "Menu_Ok");
        auto* auditor = control<QLineEdit>(w.get(), "Txt4");
        QCOMPARE(auditor->text(), set.app().OperatorName);
        Grid* lines = w->lines().GdMx();
        lines->setCurrent(2, 0);
        w->lines().GdMx_Click();
        const QString onLineTwo = QStringLiteral("共 2 条记录 当前为第 2 条");
        QCOMPARE(frame.panels.value(4), onLineTwo);

        trigger(w.get(), "Menu_noOk");
        QCOMPARE(set.db().scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'N1'")).toString(), QString());
        QCOMPARE(auditor->text(), QString());
        QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 4), QString());
        QCOMPARE(lines->row(), 2);
        QCOMPARE(frame.panels.value(4), onLineTwo);

        trigger(w.get(), "Menu_del");
        QCOMPARE(storedDocs(set.db(), QStringLiteral("N1")), 0);
    }
    set.app().MainWindow = nullptr;
}

void TestStockDocKinds::linesLoadUnderADisabledWindow_data()
{
    addKindRows({"purchase receipt", "customer return", "stocktaking"});
}

// While a document's lines are read the whole window takes no input and the pointer is the
// hourglass; afterwards the window, the pointer and the focus are as they were.
void TestStockDocKinds::linesLoadUnderADisabledWindow()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"), true);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    tabs->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(tabs->hasFocus(), TestWaitMs());
    struct Seen {
        QWidget* window;
        QList<std::pair<bool, Qt::CursorShape>> states;
    } seen{w.get(), {}};
    sqlite3_trace_v2(
        set.db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            auto* s = static_cast<Seen*>(context);
            if (QString::fromUtf8(static_cast<const char*>(sql)).contains(QLatin1String("FROM TB11")))
                s->states.append({s->window->isEnabled(), QApplication::overrideCursor()
                                                              ? QApplication::overrideCursor()->shape()
                                                              : Qt::ArrowCursor});
            return 0;
        },
        &seen);
    tabs->setCurrentIndex(1);
    sqlite3_trace_v2(set.db().handle(), 0, nullptr, nullptr);
    QVERIFY(!seen.states.isEmpty());
    for (const auto& [enabled, pointer] : seen.states) {
        QVERIFY(!enabled);
        QCOMPARE(pointer, Qt::WaitCursor);
    }
    QCOMPARE(w->lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tabs));
}

void TestStockDocKinds::listLoadsUnderADisabledWindow_data()
{
    addKindRows({"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"});
}

// While a search's list is read and written into the grid the whole window takes no input
// and the pointer is the hourglass; afterwards the window, the pointer and the focus are
// as they were.
void TestStockDocKinds::listLoadsUnderADisabledWindow()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    list->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), TestWaitMs());
    QList<std::pair<bool, Qt::CursorShape>> filled;  // at each fill of the list grid
    const QMetaObject::Connection watch = connect(list->model(), &QAbstractItemModel::modelReset, [&] {
        if (list->rows() > 2 || !list->textMatrix(1, 0).isEmpty())
            filled.append({w->isEnabled(), QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                                          : Qt::ArrowCursor});
    });
    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmdQuery->click();
    });
    QList<TracedStatement> reads;
    for (const TracedStatement& t : TraceStatements(set.db(), [&] { trigger(w.get(), "Menu_query"); }, w.get()))
        if (t.sql.contains(QLatin1String("BColor")) && t.sql.contains(QLatin1String("FROM TB1")))
            reads << t;
    disconnect(watch);
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N1"));
    QVERIFY(!reads.isEmpty());
    for (const TracedStatement& t : reads) {
        QVERIFY2(!t.watchedEnabled, qPrintable(t.sql));
        QCOMPARE(t.pointer, Qt::WaitCursor);
    }
    QCOMPARE(filled, (QList<std::pair<bool, Qt::CursorShape>>{{false, Qt::WaitCursor}}));
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // The list keeps the window's focus (the window itself takes it back once it is active).
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(list));
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::saveHoldsTheWindowOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("situation");
    const QList<std::pair<const char*, bool>> kinds{
        {"purchase receipt", true}, {"sales delivery", true}, {"purchase return", false}, {"customer return", false}};
    for (const auto& [kind, held] : kinds)
        for (const char* situation : {"unknown unit", "saved"})
            QTest::addRow("%s, %s", kind, situation) << QString::fromLatin1(kind) << held << QString::fromLatin1(situation);
}

// The receipts and the deliveries hold the whole window from the save's checks to its saved
// hint: a refusal and the hint stand over the disabled window. The return windows stay
// usable behind them. Either way the window takes input again after the save, the cursor in
// the box a refusal names or, once saved, on the tab strip.
void TestStockDocKinds::saveHoldsTheWindowOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, held);
    QFETCH(QString, situation);
    FreshAccountSet set;
    prepare(set);
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 0 WHERE ID = ?"), {SetSavedHintOff});
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    msgs.watch(w.get());
    trigger(w.get(), "Menu_Add");
    const bool customer = kind.startsWith(QLatin1String("sales")) || kind.startsWith(QLatin1String("customer"));
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    const bool saved = situation == QLatin1String("saved");
    unit->setEditText(!saved ? QStringLiteral("ZZ9") : customer ? QStringLiteral("B001") : QStringLiteral("A001"));
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    int hints = 0;
    bool heldBehindTheHint = false;
    if (saved)
        WhenModal([&](QWidget* hint) {
            ++hints;
            heldBehindTheHint = !w->isEnabled();
            QCOMPARE(hint->objectName(), QStringLiteral("MsgBoxOK"));
            control<QPushButton>(hint, "Command1")->click();
        });
    else
        msgs.expect(QStringLiteral("编码输入错误！"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), saved ? 0 : 1);
    if (!saved)
        QCOMPARE(msgs.last().watchedEnabled, !held);
    QVERIFY(w->isEnabled());
    QWidget* focus = unit;
    if (saved) {
        QCOMPARE(hints, 1);
        QCOMPARE(heldBehindTheHint, held);
        QCOMPARE(w->Edstu, 0);
        focus = control<QTabBar>(w.get(), "TabS");
    } else {
        QCOMPARE(w->Edstu, 1);
    }
    // The window's focus (it takes it back whenever it is active).
    QCOMPARE(w->focusWidget(), focus);
}

void TestStockDocKinds::postingHoldsTheWindowOfTheKind_data()
{
    addTracedKinds();
}

// An audit holds the whole window while it posts, except in the return windows; an unaudit
// holds it while it takes the document back in the receipt and stocktaking windows, not in
// the outbound and return windows. The walks of the goods' later lines show which: each
// goods' final figures are stored with the window held or usable. The questions before and
// the message after stand over the usable window, which takes input after either command.
void TestStockDocKinds::postingHoldsTheWindowOfTheKind()
{
    QFETCH(TracedKind, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    stockUp(set);
    saveTraced(set, kind, QStringLiteral("D1"));
    MessageScript msgs;
    msgs.allowAny(MB::Yes);
    std::unique_ptr<StockDocForm> w(kind.window(set.app()));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(w.get());
    msgs.watch(w.get());
    const auto heldOverTheWalks = [&](const char* command) {
        QList<bool> held;
        for (const TracedStatement& t : TraceStatements(set.db(), [&] { trigger(w.get(), command); }, w.get()))
            if (t.sql.startsWith(QLatin1String("UPDATE TA4 SET F7 = ?, F8 = ?, Fje = ?")))
                held << !t.watchedEnabled;
        return held;
    };
    if (!kind.yesNo)
        chooseScope(0);
    QCOMPARE(heldOverTheWalks("Menu_Ok"), QList<bool>(2, kind.auditHeld));  // G1 and G2
    QVERIFY(w->isEnabled());
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 4), set.app().OperatorName);
    QCOMPARE(heldOverTheWalks("Menu_noOk"), QList<bool>(2, kind.unauditHeld));
    QVERIFY(w->isEnabled());
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 4), QString());
    QVERIFY(msgs.count() > 0);
    for (const RecordedMessage& m : msgs.recorded())
        QVERIFY2(m.watchedEnabled, qPrintable(m.text));
}

void TestStockDocKinds::destroyedWindowLeavesTheBooksAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    for (const char* kind : {"purchase receipt", "sales delivery", "customer return"})
        for (const char* state : {"list", "document", "save refused as empty", "number typed while adding",
                                  "cell being edited", "number typed while editing"})
            QTest::addRow("%s, %s", kind, state) << QString::fromLatin1(kind) << QString::fromLatin1(state);
}

// A window destroyed in any state, its focus in the number box or in a cell: the teardown
// runs none of the window's own steps (no number reserved or released, no cell
// committed) and reads nothing of the window that is gone (run it under valgrind or
// AddressSanitizer to see the second).
void TestStockDocKinds::destroyedWindowLeavesTheBooksAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, state);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    MessageScript msgs;
    StockDocForm* w = openDocKind(set.app(), kind).release();
    showActive(w);
    auto* number = control<QLineEdit>(w, "Txt0");
    const auto typeNumber = [number] {
        number->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("ZZ9"));
    };
    if (state == QLatin1String("document")) {
        control<QTabBar>(w, "TabS")->setCurrentIndex(1);
    } else if (state == QLatin1String("number typed while editing")) {
        trigger(w, "Menu_edit");
        typeNumber();
    } else if (state != QLatin1String("list")) {
        trigger(w, "Menu_Add");
        if (state == QLatin1String("save refused as empty")) {
            msgs.expect(QStringLiteral("不能保存空的单据"));
            trigger(w, "Menu_save");
            QCOMPARE(msgs.pending(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(number->hasFocus(), TestWaitMs());
        } else if (state == QLatin1String("number typed while adding")) {
            typeNumber();
        } else {
            stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
            w->lines().GdMx()->setCurrent(1, 3);
            w->lines().GdMx_Click();
            QTRY_VERIFY_WITH_TIMEOUT(w->lines().TxtEnter()->hasFocus(), TestWaitMs());
            w->lines().TxtEnter()->setText(QStringLiteral("7"));
        }
    }
    const QString books = QStringLiteral("SELECT (SELECT group_concat(DanF1 || '/' || Other || '/' || Flg) FROM DanNo) "
                                         "|| ';' || (SELECT group_concat(F1) FROM TB1) "
                                         "|| ';' || (SELECT group_concat(F1 || '/' || F6) FROM TB11)");
    const QString before = db.scalar(books).toString();
    delete w;
    QApplication::processEvents();
    QCOMPARE(db.scalar(books).toString(), before);
    QCOMPARE(msgs.count(), state == QLatin1String("save refused as empty") ? 1 : 0);
}

void TestStockDocKinds::colourFollowsItsLineWhenAnEarlierLineGoes_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Two workstations on one file. This one colours line 2 of a document of four lines and
// starts editing it; the other one colours line 3. This one deletes line 1 and saves: both
// colours stay with their lines, now lines 1 and 2. The other one, still showing the lines
// as they were, cannot colour its line 4, which is line 3 now: it is told, and nothing is
// painted or stored.
void TestStockDocKinds::colourFollowsItsLineWhenAnEarlierLineGoes()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    AddGoods(db, {QStringLiteral("G3"), QStringLiteral("垫圈")});
    AddGoods(db, {QStringLiteral("G4"), QStringLiteral("弹簧")});
    const QString no = QStringLiteral("N1");
    saveDocLines(set, kind, no, {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4")});
    MessageScript msgs;
    const QColor red(255, 0, 0);
    const QString lineColours = QStringLiteral("SELECT group_concat(Oid || F1 || ':' || ifnull(BColor, ''), ' ') "
                                               "FROM (SELECT Oid, F1, BColor FROM TB11 WHERE F0 = ? ORDER BY Oid)");
    const qint64 redValue = Grid::colorToValue(red);

    auto mine = openDocKind(set.app(), kind);
    mine->resize(1000, 600);
    mine->show();
    control<QTabBar>(mine.get(), "TabS")->setCurrentIndex(1);
    Grid* myLines = mine->lines().GdMx();
    colourRow(*mine, myLines, 2);
    trigger(mine.get(), "Menu_edit");
    QCOMPARE(mine->Edstu, 2);

    const std::unique_ptr<App> otherApp = otherWorkstation(set);
    auto theirs = openDocKind(*otherApp, kind);
    theirs->resize(1000, 600);
    theirs->show();
    control<QTabBar>(theirs.get(), "TabS")->setCurrentIndex(1);
    Grid* theirLines = theirs->lines().GdMx();
    colourRow(*theirs, theirLines, 3);
    QCOMPARE(db.scalar(lineColours, {no}).toString(), QStringLiteral("1G1: 2G2:%1 3G3:%1 4G4:").arg(redValue));

    QTest::mouseClick(myLines->viewport(), Qt::LeftButton, {}, myLines->cellRect(1, 1).center());
    QCOMPARE(control<QLineEdit>(mine.get(), "TxtHPBM")->text(), QStringLiteral("G1"));
    msgs.expect(QStringLiteral("真的要删除第 1 行"), MB::Yes);
    QTest::mouseClick(control<QPushButton>(mine.get(), "CmdDel"), Qt::LeftButton);
    QCOMPARE(myLines->textMatrix(1, 0), QStringLiteral("G2"));
    trigger(mine.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(mine->Edstu, 0);
    const QString moved = QStringLiteral("1G2:%1 2G3:%1 3G4:").arg(redValue);
    QCOMPARE(db.scalar(lineColours, {no}).toString(), moved);
    QCOMPARE(myLines->cellBackColor(1, 0), red);
    QCOMPARE(myLines->cellBackColor(2, 0), red);
    QVERIFY(myLines->cellBackColor(3, 0) != red);

    msgs.expect(QStringLiteral("此单据在本窗口打开之后已被其他工作站修改、删除或审核，颜色没有保存！"));
    colourRow(*theirs, theirLines, 4);
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(theirLines->cellBackColor(4, 0) != red);
    QCOMPARE(db.scalar(lineColours, {no}).toString(), moved);
    QCOMPARE(msgs.count(), 2);
    // The window that saved shows the document as stored and colours its lines.
    colourRow(*mine, myLines, 3);
    QCOMPARE(db.scalar(lineColours, {no}).toString(), QStringLiteral("1G2:%1 2G3:%1 3G4:%1").arg(redValue));
    QCOMPARE(msgs.count(), 2);
}

void TestStockDocKinds::numberReservationsOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("addFlag");           // DanNo.Flg of the add's reservation
    QTest::addColumn<int>("dateFlag");          // that of a new date's number while editing; -1 = none
    QTest::addColumn<bool>("cancelReleases");   // a cancel after the edit releases that number
    QTest::newRow("purchase receipt") << "purchase receipt" << 1 << 2 << true;
    QTest::newRow("sales delivery") << "sales delivery" << 0 << 0 << true;
    QTest::newRow("purchase return") << "purchase return" << 0 << 0 << false;
    QTest::newRow("customer return") << "customer return" << 0 << -1 << false;
    QTest::newRow("stocktaking") << "stocktaking" << 1 << 2 << true;
}

// The number a window holds in DanNo, from the add to the cancel, and from an edit begun
// on a list row the clerk clicked to its cancel. A number the same operator left reserved
// earlier today is proposed again.
void TestStockDocKinds::numberReservationsOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(int, addFlag);
    QFETCH(int, dateFlag);
    QFETCH(bool, cancelReleases);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    const QString reservations =
        QStringLiteral("SELECT ifnull(group_concat(DanF1 || '/' || Other || '/' || Flg), '') FROM DanNo");
    const QString me = set.app().OperatorName;
    QString given;
    {
        auto w = openDocKind(set.app(), kind);
        showActive(w.get());
        trigger(w.get(), "Menu_Add");
        given = control<QLineEdit>(w.get(), "Txt0")->text();
        QVERIFY(given.endsWith(QStringLiteral("0001")));
        trigger(w.get(), "Menu_cancel");
        QCOMPARE(db.scalar(reservations).toString(), QString());
        // An add of this operator broke off earlier today and left its number reserved.
        db.execute(QStringLiteral("INSERT INTO DanNo (DanF1, Flg, Other, DTTM) VALUES (?, 1, ?, ?)"),
                   {given, me, QDateTime::currentDateTime().addSecs(-60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        trigger(w.get(), "Menu_Add");
        QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), given);
        QCOMPARE(db.scalar(reservations).toString(), QStringLiteral("%1/%2/%3").arg(given, me).arg(addFlag));
        trigger(w.get(), "Menu_cancel");
        QCOMPARE(db.scalar(reservations).toString(), QString());
    }

    saveDocOfKind(set, kind, QStringLiteral("N1"));
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(1, 1).center());
    trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    QTRY_VERIFY_WITH_TIMEOUT(w->lines().TxtEnter()->hasFocus(), TestWaitMs());
    QCOMPARE(db.scalar(reservations).toString(), QString());

    // A new date gives the document the date's number.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    control<QDateEdit>(w.get(), "DTP1")->setDate(tomorrow);
    const QString renumbered = control<QLineEdit>(w.get(), "Txt0")->text();
    QVERIFY2(renumbered.contains(tomorrow.toString(QStringLiteral("yyMMdd"))), qPrintable(renumbered));
    const QString held = dateFlag < 0 ? QString() : QStringLiteral("%1/%2/%3").arg(renumbered, me).arg(dateFlag);
    QCOMPARE(db.scalar(reservations).toString(), held);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(control<QLineEdit>(w.get(), "Txt0")->text(), QStringLiteral("N1"));
    QCOMPARE(db.scalar(reservations).toString(), cancelReleases ? QString() : held);
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::failedSaveToldWithoutTitle_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "sales delivery", "department issue", "purchase return",
                             "customer return", "stocktaking"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A statement of the save that fails is told by the error's description, information icon
// and no title; the window stays in its edit state and nothing is stored.
void TestStockDocKinds::failedSaveToldWithoutTitle()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    db.execute(QStringLiteral("CREATE TRIGGER refuse_tb11 BEFORE INSERT ON TB11 BEGIN "
                              "SELECT RAISE(ABORT, 'line refused by the test'); END"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    trigger(w.get(), "Menu_Add");
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    // A count's line stands uncounted until the strip adds to it once more.
    if (kind == QLatin1String("stocktaking"))
        stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    msgs.expect(QStringLiteral("数据库操作出错"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
}

void TestStockDocKinds::searchHeadOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("head");
    const QString receipts = QStringLiteral("select TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,TB1.F9,TB1.F10,TB1.F3,TB1.K9,"
                                            "TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor  from TB1 left join TA1 on "
                                            "TB1.F3=TA1.F1  ");
    const QString outbound = QStringLiteral("select TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,TB1.F9,TB1.F10,TB1.F3,TB1.ZZCP,"
                                            "TB1.ZZSL,TB1.MCGG,TB1.K9,TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor  from "
                                            "TB1 left join TA1 on TB1.F3=TA1.F1  ");
    const QString returns = QStringLiteral("select TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,-TB1.F9,TB1.F10,TB1.F3,-TB1.K9,"
                                           "TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor  from TB1 left join TA1 on "
                                           "TB1.F3=TA1.F1  ");
    const QString count = QStringLiteral("select TB1.F1,TB1.F2,TB1.OD,TB1.F5,TB1.F6,TB1.F9,TB1.F10,TB1.F3,TB1.K9,TB1.K,"
                                         "TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor  from TB1 left join TA1 on TB1.F3=TA1.F1  ");
    QTest::newRow("purchase receipt") << "purchase receipt" << receipts;
    QTest::newRow("sales delivery") << "sales delivery" << outbound;
    QTest::newRow("department issue") << "department issue" << outbound;
    QTest::newRow("purchase return") << "purchase return" << returns;
    QTest::newRow("customer return") << "customer return" << returns;
    QTest::newRow("stocktaking") << "stocktaking" << count;
}

// The search dialog gets the kind's own statement head; a search by number lists the
// document as the kind's list shows it.
void TestStockDocKinds::searchHeadOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, head);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind == QLatin1String("department issue") ? QStringLiteral("sales delivery") : kind,
                  QStringLiteral("N1"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QStringList shown;
    for (int c = 0; c < list->cols(); ++c)
        shown << list->textMatrix(1, c);
    QString handed;
    WhenModal([&handed](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        handed = q->SqlHeadstr;
        q->CmbF->setCurrentIndex(0);
        q->CmbF_Click();
        q->cmbGx->setCurrentText(QStringLiteral("等于(=)"));
        q->Txt->setText(QStringLiteral("N1"));
        q->CmdQuery->click();
    });
    trigger(w.get(), "Menu_query");
    QCOMPARE(handed, head);
    if (kind != QLatin1String("department issue")) {
        QCOMPARE(list->rows(), 2);
        for (int c = 0; c < list->cols(); ++c)
            QCOMPARE(list->textMatrix(1, c), shown[c]);
    }
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::listColumnsOfTheKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("extraColumn");   // where the extra item stands
    QTest::addColumn<int>("hiddenShown");   // a column of the first seven narrowed to nothing, -1 none
    const QString extra = QStringLiteral("订单号");
    const QStringList after{QString(), QString(), QString(), extra};
    QTest::newRow("purchase receipt")
        << "purchase receipt"
        << (QStringList{"入库单号", "入库日期", "供货单位", "录入员", "审核人", "金额", "附注", "供应商编码"} + after)
        << 11 << -1;
    const QStringList outbound = QStringList{"出库单号", "出库日期", "收货单位", "录入员", "审核人", "金额", "附注",
                                             "客户编码", "", "", "", "", "", ""} +
                                 QStringList{extra};
    QTest::newRow("sales delivery") << "sales delivery" << outbound << 14 << -1;
    // A department's issue keeps the sales captions and lists no amount.
    QTest::newRow("department issue") << "department issue" << outbound << 14 << 5;
    const QStringList supplierReturn =
        QStringList{"退货单号", "退货日期", "供货单位", "录入员", "审核人", "金额", "附注", "供应商编码"} + after;
    QTest::newRow("purchase return") << "purchase return" << supplierReturn << 11 << -1;
    QTest::newRow("rework return") << "rework return" << supplierReturn << 11 << -1;
    const QStringList stockReturn =
        QStringList{"退库单号", "退库日期", "退库单位", "录入员", "审核人", "金额", "附注", "退库单位编码"} + after;
    QTest::newRow("customer return") << "customer return" << stockReturn << 11 << -1;
    QTest::newRow("department return") << "department return" << stockReturn << 11 << -1;
    QTest::newRow("stocktaking")
        << "stocktaking" << (QStringList{"盘点单号", "盘点日期", extra, "录入员", "审核人", "盈亏额", "附注", ""} + after)
        << 11 << -1;
}

// Each kind's list has the columns of its kind: the headers, the first seven shown (less
// the amount where the kind lists none), the rest narrowed to nothing; the extra item
// stands under its caption, and the detail tab's extra item box shows it.
void TestStockDocKinds::listColumnsOfTheKind()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, headers);
    QFETCH(int, extraColumn);
    QFETCH(int, hiddenShown);
    FreshAccountSet set;
    prepare(set);
    const QMap<QString, std::pair<StockDocPolicy (*)(), const char*>> kinds{
        {"purchase receipt", {PurchaseReceiptPolicy, "A001"}}, {"sales delivery", {SalesDeliveryPolicy, "B001"}},
        {"department issue", {DepartmentIssuePolicy, "P001"}}, {"purchase return", {PurchaseReturnPolicy, "A001"}},
        {"rework return", {ReworkReturnPolicy, "P001"}},       {"customer return", {CustomerReturnPolicy, "B001"}},
        {"department return", {DepartmentReturnPolicy, "P001"}}, {"stocktaking", {StocktakingPolicy, nullptr}}};
    const auto [policyOf, unit] = kinds.value(kind);
    const StockDocPolicy policy = policyOf();
    nameDocExtraItem(set.db(), policy, QStringLiteral("订单号"));
    if (unit) {
        StockDoc doc = stockDoc(QStringLiteral("N1"), QDate::currentDate(), QString::fromLatin1(unit),
                                {stockLine(QStringLiteral("G1"), 1, 2)});
        QCOMPARE(SaveStockDoc(set.app(), policy, StockDocTypeName(set.db(), policy), doc, {}), QString());
    } else {
        saveDocOfKind(set, kind, QStringLiteral("N1"));
    }
    set.db().execute(QStringLiteral("UPDATE TB1 SET OD = 'X7'"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QStringList shown;
    for (int c = 0; c < list->cols(); ++c)
        shown << list->textMatrix(0, c);
    QCOMPARE(shown, headers);
    for (int c = 0; c < list->cols(); ++c)
        QVERIFY2((list->colWidth(c) > 0) == (c < 7 && c != hiddenShown), qPrintable(QString::number(c)));
    QCOMPARE(list->textMatrix(1, 0), QStringLiteral("N1"));
    QCOMPARE(list->textMatrix(1, extraColumn), QStringLiteral("X7"));
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    const char* extraBox = list->cols() == 15 ? "Txt11" : "Txt8";
    QCOMPARE(control<QLineEdit>(w.get(), extraBox)->text(), QStringLiteral("X7"));
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::extraItemStoredAsTheKindTakesIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("listed");  // the saved list row, until the list is read again
    const QString typed = QStringLiteral("  HT-1 ");
    // The outbound documents store the item trimmed and list it as it stands; the other
    // kinds store it as typed.
    QTest::newRow("sales delivery") << "sales delivery" << "HT-1" << typed;
    QTest::newRow("purchase receipt") << "purchase receipt" << typed << typed;
    QTest::newRow("purchase return") << "purchase return" << typed << typed;
    QTest::newRow("customer return") << "customer return" << typed << typed;
    QTest::newRow("stocktaking") << "stocktaking" << typed << typed;
}

// An edited document saved with blanks around its extra header item.
void TestStockDocKinds::extraItemStoredAsTheKindTakesIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    FreshAccountSet set;
    prepare(set);
    const QString no = QStringLiteral("N1");
    saveDocOfKind(set, kind, no);
    nameDocExtraItem(set.db(), openDocKind(set.app(), kind)->policy(), QStringLiteral("订单号"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1000, 600);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->textMatrix(1, 0), no);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    trigger(w.get(), "Menu_edit");
    QCOMPARE(w->Edstu, 2);
    auto* box = control<QLineEdit>(w.get(), list->cols() == 15 ? "Txt11" : "Txt8");
    QVERIFY(box->isVisible());
    box->setText(QStringLiteral("  HT-1 "));
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT OD FROM TB1 WHERE F1 = ?"), {no}).toString(), stored);
    const int extraColumn = w->policy().listColumnOf(ListField::Extra);
    QVERIFY(extraColumn > 0);
    QCOMPARE(list->textMatrix(1, extraColumn), listed);
    QCOMPARE(box->text(), listed);
}

void TestStockDocKinds::savedListRowShowsTheBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("edited");  // a stored document edited, else a new one
    QTest::addColumn<QString>("box");  // "note", "paid" or "extra": the header box typed into
    QTest::addColumn<int>("column");   // the list column read; -1 = the box's field's own column
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listed");  // the list cell after the save, until the list is read again
    QTest::addColumn<QString>("shown");   // the box after the save
    const QString note = QStringLiteral("  备注 ");
    const QString item = QStringLiteral("  HT-1 ");
    // A receipt lists what it saved: the note trimmed, the paid amount as its number.
    for (bool edited : {false, true}) {
        const char* how = edited ? ", edited" : ", new";
        QTest::addRow("purchase receipt, note%s", how) << "purchase receipt" << edited << "note" << -1 << note
                                                       << "备注" << "备注";
        QTest::addRow("purchase receipt, paid%s", how) << "purchase receipt" << edited << "paid" << -1 << "12.50"
                                                       << "12.5" << "12.50";
    }
    // The other kinds list a new document's boxes trimmed (the paid amount as its number, the
    // extra item in its own column as it stands) and an edited one's boxes as they stand.
    for (const char* kind : {"sales delivery", "department issue", "purchase return", "customer return",
                             "department return", "stocktaking"})
        QTest::addRow("%s, note, new", kind) << kind << false << "note" << -1 << note << "备注" << "备注";
    for (const char* kind : {"sales delivery", "purchase return", "customer return", "stocktaking"})
        QTest::addRow("%s, note, edited", kind) << kind << true << "note" << -1 << note << note << note;
    for (const char* kind : {"sales delivery", "purchase return", "customer return"}) {
        QTest::addRow("%s, paid, new", kind) << kind << false << "paid" << -1 << "12.50" << "12.5" << "12.50";
        QTest::addRow("%s, paid, edited", kind) << kind << true << "paid" << -1 << "12.50" << "12.50" << "12.50";
    }
    QTest::newRow("customer return, extra item, new") << "customer return" << false << "extra" << -1 << item << item
                                                      << item;
    // The count lists its extra item in column 2 too: trimmed for a new document.
    QTest::newRow("stocktaking, extra item, new") << "stocktaking" << false << "extra" << -1 << item << item << item;
    QTest::newRow("stocktaking, extra item in column 2, new")
        << "stocktaking" << false << "extra" << 2 << item << "HT-1" << item;
    QTest::newRow("stocktaking, extra item in column 2, edited")
        << "stocktaking" << true << "extra" << 2 << item << item << item;
}

// The list row a save leaves holds the header boxes as the kind lists them, and the detail
// tab shows the saved document from that row; the note is stored trimmed all the same.
void TestStockDocKinds::savedListRowShowsTheBoxes()
{
    QFETCH(QString, kind);
    QFETCH(bool, edited);
    QFETCH(QString, box);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, listed);
    QFETCH(QString, shown);
    FreshAccountSet set;
    prepare(set);
    const QString no = QStringLiteral("N1");
    if (edited)
        saveDocOfKind(set, kind, no);
    if (box == QLatin1String("extra"))
        nameDocExtraItem(set.db(), openDocKind(set.app(), kind)->policy(), QStringLiteral("订单号"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    if (edited) {
        control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
        trigger(w.get(), "Menu_edit");
    } else {
        trigger(w.get(), "Menu_Add");
        if (kind == QLatin1String("stocktaking")) {
            typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
            typeIntoCell(*w, 1, 4, QStringLiteral("1"));
        } else {
            const bool department = kind.startsWith(QLatin1String("department"));
            const bool customer = kind.startsWith(QLatin1String("sales")) || kind.startsWith(QLatin1String("customer"));
            const QString unit = department ? QStringLiteral("P001") : customer ? QStringLiteral("B001") : QStringLiteral("A001");
            control<QComboBox>(w.get(), "CmbLB")->setEditText(unit);
            stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
        }
    }
    QCOMPARE(w->Edstu, edited ? 2 : 1);
    const bool outbound = list->cols() == 15;
    const ListField field = box == QLatin1String("note")   ? ListField::Note
                            : box == QLatin1String("paid") ? ListField::Paid
                                                           : ListField::Extra;
    const char* name = field == ListField::Note ? "Txt6"
                       : field == ListField::Paid ? (outbound ? "Txt10" : "Txt7")
                                                  : (outbound ? "Txt11" : "Txt8");
    auto* typedBox = control<QLineEdit>(w.get(), name);
    typedBox->setText(typed);
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(list->rows(), 2);
    QCOMPARE(list->textMatrix(1, 0), edited ? no : control<QLineEdit>(w.get(), "Txt0")->text());
    QCOMPARE(list->textMatrix(1, column < 0 ? w->policy().listColumnOf(field) : column), listed);
    QCOMPARE(typedBox->text(), shown);
    if (field == ListField::Note)
        QCOMPARE(set.db().scalar(QStringLiteral("SELECT F10 FROM TB1")).toString(), QStringLiteral("备注"));
}

void TestStockDocKinds::importedAttributeStoredWithoutItsBlanks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");  // the attribute field of the imported text line
    for (const char* kind : {"purchase receipt", "production receipt", "sales delivery", "department issue",
                             "purchase return", "rework return", "customer return", "department return", "stocktaking"})
        QTest::addRow("%s", kind) << kind << "XB2 ";
    QTest::newRow("sales delivery, blanks on both sides") << "sales delivery" << " XB2  ";
    QTest::newRow("stocktaking, blanks on both sides") << "stocktaking" << " XB2  ";
}

// A line read from a text file keeps the blanks around its attribute value in its cell;
// the document stores the value without them, so the line draws on (or, counted, is
// measured against and posts to) the batch XB2 already in stock, not a batch of its own
// that looks the same.
void TestStockDocKinds::importedAttributeStoredWithoutItsBlanks()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, true);
    set.app().ExcelLineImport = 1;
    receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QStringLiteral("XB2")}});
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("lines.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((QStringLiteral("G1,1,") + value + QStringLiteral("\r\n")).toUtf8());
    file.close();
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    trigger(w.get(), "Menu_Add");
    const bool count = kind == QLatin1String("stocktaking");
    if (!count) {
        const bool department = kind.startsWith(QLatin1String("department")) ||
                                kind.startsWith(QLatin1String("production")) || kind.startsWith(QLatin1String("rework"));
        const bool customer = kind.startsWith(QLatin1String("sales")) || kind.startsWith(QLatin1String("customer"));
        const QString unit = department ? QStringLiteral("P001") : customer ? QStringLiteral("B001") : QStringLiteral("A001");
        control<QComboBox>(w.get(), "CmbLB")->setEditText(unit);
    }
    importWorkbookLines(w.get(), source, msgs, QStringLiteral("成功写入 1 行数据"),
                        {{LCode, QStringLiteral("A")}, {LQty, QStringLiteral("B")}, {LAttr, QStringLiteral("C")}});
    QCOMPARE(msgs.pending(), 0);
    Grid* lines = w->lines().GdMx();
    QCOMPARE(lines->textMatrix(1, 0), QStringLiteral("G1"));
    QCOMPARE(lines->textMatrix(1, 2), value);
    // A count is measured against the book of the batch it is stored under.
    if (count)
        QCOMPARE(LeadValue(lines->textMatrix(1, 3)), 5.0);
    trigger(w.get(), "Menu_save");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(w->Edstu, 0);
    const QString number = control<QLineEdit>(w.get(), "Txt0")->text();
    QVERIFY(number != QLatin1String("RK1"));
    const RecordSet stored = set.db().query(QStringLiteral("SELECT HPSX, Z5 FROM TB11 WHERE F0 = ?"), {number});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.text(0, 0), QStringLiteral("XB2"));
    if (count)
        QCOMPARE(stored.number(0, 1), 5.0);
    QCOMPARE(lines->textMatrix(1, 2), QStringLiteral("XB2"));
}

void TestStockDocKinds::cellEditorStandsOffItsCell_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("col");
    for (const char* kind : {"purchase return", "rework return", "customer return", "department return"})
        for (const auto& [column, col] : {std::pair{"code", 0}, std::pair{"attribute", 2}, std::pair{"quantity", 3}})
            QTest::addRow("%s, %s", kind, column) << QString::fromLatin1(kind) << col;
}

// The return windows lay the cell editor on the detail frame at the clicked cell's place in
// the line grid moved 65 twips right and 770 twips down, with the cell's size (the grid
// itself stands 80 twips right and 680 down); the code's and the attribute's picker buttons
// stand inside its right end from 25 twips below its top to 5 above its bottom.
void TestStockDocKinds::cellEditorStandsOffItsCell()
{
    QFETCH(QString, kind);
    QFETCH(int, col);
    FreshAccountSet set;
    prepare(set);
    set.app().HpsxName = QStringLiteral("批号");
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1100, 700);
    showActive(w.get());
    auto* frm = control<QWidget>(w.get(), "Frm");
    Grid* g = w->lines().GdMx();
    QCOMPARE(g->pos(), QPoint(Px(80), Px(680)));
    trigger(w.get(), "Menu_Add");
    const bool department = kind.startsWith(QLatin1String("rework")) || kind.startsWith(QLatin1String("department"));
    control<QComboBox>(w.get(), "CmbLB")
        ->setEditText(department ? QStringLiteral("P001")
                                 : kind.startsWith(QLatin1String("customer")) ? QStringLiteral("B001")
                                                                               : QStringLiteral("A001"));
    typeIntoCell(*w, 1, 0, QStringLiteral("G1"));
    QLineEdit* editor = w->lines().TxtEnter();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, col).center());
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), TestWaitMs());
    QCOMPARE(w->lines().curMxC(), col);
    const QRect cell = g->cellRect(1, col);
    const QRect place(editor->mapTo(frm, QPoint(0, 0)), editor->size());
    QCOMPARE(place, QRect(g->viewport()->mapTo(g, cell.topLeft()) + QPoint(Px(65), Px(770)), cell.size()));
    if (col != 3) {
        auto* picker = control<QPushButton>(w.get(), col == 0 ? "CmdQuery" : "CmdSX");
        QVERIFY(picker->isVisible());
        const QRect button(picker->mapTo(frm, QPoint(0, 0)), picker->size());
        QCOMPARE(button.right(), place.right());
        QCOMPARE(button.top(), place.top() + Px(25));
        QCOMPARE(button.height(), place.height() - Px(30));
    }
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::failedListToldOverTheKindsWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("held");
    QTest::newRow("purchase receipt") << "purchase receipt" << false;
    QTest::newRow("purchase return") << "purchase return" << true;
    QTest::newRow("rework return") << "rework return" << true;
    QTest::newRow("customer return") << "customer return" << true;
    QTest::newRow("sales delivery") << "sales delivery" << true;
    QTest::newRow("department issue") << "department issue" << true;
    QTest::newRow("stocktaking") << "stocktaking" << true;
}

// A search whose list cannot be read says why, titled "提示": the return, outbound and
// stocktaking windows tell it while they still take no input, the receipts once they take
// input again. Either way the window takes input afterwards with the normal pointer and
// an empty list.
void TestStockDocKinds::failedListToldOverTheKindsWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, held);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    msgs.watch(w.get());
    // The units' table is gone behind the window's back: the list's read fails.
    set.db().execute(QStringLiteral("ALTER TABLE TA1 RENAME TO TA1_gone"));
    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmdQuery->click();
    });
    msgs.expect(QString());
    trigger(w.get(), "Menu_query");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    // The engine's own words after the program's sentence.
    QCOMPARE(msgs.last().text, QStringLiteral("数据库操作出错。\rno such table: TA1"));
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().watchedEnabled, !held);
    QCOMPARE(msgs.last().pointer, held ? Qt::WaitCursor : Qt::ArrowCursor);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(control<Grid>(w.get(), "GD")->textMatrix(1, 0), QString());
}

void TestStockDocKinds::failedListKeepsTheDocumentsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("held");
    QTest::newRow("purchase receipt") << "purchase receipt" << false;
    QTest::newRow("purchase return") << "purchase return" << true;
    QTest::newRow("customer return") << "customer return" << true;
    QTest::newRow("sales delivery") << "sales delivery" << true;
    QTest::newRow("stocktaking") << "stocktaking" << true;
}

// A list whose reading fails after its first document keeps that document listed and
// tells the failure in the kind's order; the status line is left as it was.
void TestStockDocKinds::failedListKeepsTheDocumentsRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, held);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    saveDocOfKind(set, kind, QStringLiteral("N2"));
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    QCOMPARE(list->rows(), 3);
    const QStringList first = rowTexts(list, 1);
    msgs.watch(w.get());
    WhenModal([](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        q->CmdQuery->click();
    });
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("ORDER BY TB1.F2, TB1.F1"), 1);
        trigger(w.get(), "Menu_query");
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(msgs.last().watchedEnabled, !held);
    QCOMPARE(msgs.last().pointer, held ? Qt::WaitCursor : Qt::ArrowCursor);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(list->rows(), 2);
    QCOMPARE(rowTexts(list, 1), first);
}

void TestStockDocKinds::failedLinesKeepTheLinesRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("held");
    QTest::newRow("purchase receipt") << "purchase receipt" << false;
    QTest::newRow("purchase return") << "purchase return" << true;
    QTest::newRow("customer return") << "customer return" << true;
    QTest::newRow("sales delivery") << "sales delivery" << true;
    QTest::newRow("stocktaking") << "stocktaking" << true;
}

// A document whose lines fail to read after the first shows that line, without a totals
// row, and tells the failure in the kind's order: the receipts once the window takes
// input again, the others while it is held.
void TestStockDocKinds::failedLinesKeepTheLinesRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, held);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"), true);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    tabs->setCurrentIndex(1);
    Grid* lines = w->lines().GdMx();
    QCOMPARE(lines->rows(), 4);  // two lines and the totals row
    const QStringList first = rowTexts(lines, 1);
    tabs->setCurrentIndex(0);
    msgs.watch(w.get());
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("FROM TB11 LEFT JOIN TA4"), 1);
        tabs->setCurrentIndex(1);
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().watchedEnabled, !held);
    QCOMPARE(msgs.last().pointer, held ? Qt::WaitCursor : Qt::ArrowCursor);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(lines->rows(), 2);
    QCOMPARE(rowTexts(lines, 1), first);
}

void TestStockDocKinds::failingPrintStepsArePassedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("failing");  // the step made to fail: "unit", "goods" or "line"
    QTest::addColumn<bool>("printed");
    for (const char* step : {"unit", "goods", "line"})
        QTest::addRow("sales delivery, %s", step) << "sales delivery" << "Menu_prn0" << QString::fromLatin1(step)
                                                  << true;
    // The returns print no value of their counter-party's record.
    for (const char* kind : {"customer return", "purchase return"})
        for (const char* step : {"goods", "line"})
            QTest::addRow("%s, %s", kind, step) << QString::fromLatin1(kind) << "Menu_prn0" << QString::fromLatin1(step)
                                                << true;
    QTest::newRow("stocktaking, goods") << "stocktaking" << "Menu_prn0" << "goods" << true;
    QTest::newRow("stocktaking, line") << "stocktaking" << "Menu_prn0" << "line" << true;
    QTest::newRow("purchase receipt plan one, unit") << "purchase receipt" << "Menu_prn0" << "unit" << true;
    QTest::newRow("purchase receipt plan one, line") << "purchase receipt" << "Menu_prn0" << "line" << true;
    QTest::newRow("purchase receipt plan two, unit") << "purchase receipt" << "Menu_prn1" << "unit" << false;
    QTest::newRow("purchase receipt plan two, line") << "purchase receipt" << "Menu_prn1" << "line" << false;
}

// A print step that fails is passed over without a word, as the kinds print: a counter-party
// look-up leaves out the counter-party's values, a goods look-up the lines' names, specs and
// units, a staged line that cannot be written that line; the print shows the rest. The
// receipts' second plan ends at the failure instead, told, without the preview.
void TestStockDocKinds::failingPrintStepsArePassedOver()
{
    QFETCH(QString, kind);
    QFETCH(QString, plan);
    QFETCH(QString, failing);
    QFETCH(bool, printed);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"), true);
    const QDir bin(QStringLiteral(VX_BIN_DIR));
    for (const QString& name : bin.entryList({QStringLiteral("*.vxp")}, QDir::Files))
        QVERIFY(QFile::copy(bin.filePath(name), set.programFolder() + name));
    FakePrinters::Installation printers(set.folder());
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    const StagedPrint whole = CapturePrint(set, [&] { trigger(w.get(), plan.toUtf8().constData()); });
    QVERIFY(whole.shown);
    QCOMPARE(whole.keys.size(), 2);
    QCOMPARE(msgs.count(), 0);

    std::optional<FailingStatements> fails;
    if (failing == QLatin1String("unit"))
        fails.emplace(set.db(), QStringLiteral("FROM TA1 WHERE F1 = ? LIMIT 1"));
    else if (failing == QLatin1String("goods"))
        fails.emplace(set.db(), QStringLiteral("FROM TA4 WHERE F1 IN"));
    else
        set.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_g2 BEFORE INSERT ON Plist WHEN NEW.F1 = 'G2' "
                                        "BEGIN SELECT RAISE(ABORT, 'line refused'); END"));
    if (!printed)
        msgs.expect(failing == QLatin1String("unit") ? QStringLiteral("interrupted") : QStringLiteral("line refused"));
    const StagedPrint passed = CapturePrint(set, [&] { trigger(w.get(), plan.toUtf8().constData()); });
    if (fails)
        QCOMPARE(fails->failed(), 1);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(passed.shown, printed);
    QVERIFY(w->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    if (!printed) {
        QCOMPARE(msgs.count(), 1);
        return;
    }
    QCOMPARE(msgs.count(), 0);
    if (failing == QLatin1String("unit")) {
        QCOMPARE(passed.rows, whole.rows);
        QStringList left;
        for (const QString& name : whole.names)
            if (!passed.names.contains(name))
                left << name;
        QVERIFY2(!left.isEmpty(), qPrintable(whole.names.join(QLatin1Char(','))));
        for (const QString& name : left)
            QVERIFY2(name.contains(QStringLiteral("单位")) || name.contains(QStringLiteral("客户")) ||
                         name.contains(QStringLiteral("联系人")) || name.contains(QStringLiteral("手机")),
                     qPrintable(name));
    } else if (failing == QLatin1String("goods")) {
        QCOMPARE(passed.names, whole.names);
        QCOMPARE(passed.rows.size(), whole.rows.size());
        QVERIFY(passed.rows != whole.rows);
    } else {
        QCOMPARE(passed.names, whole.names);
        QCOMPARE(passed.keys.size(), 1);
        QCOMPARE(passed.rows.size(), whole.rows.size() - 1);
    }
}

void TestStockDocKinds::questionsIgnoreEscAndTakeTheirDefault_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");  // "delete", "delete line", "audit" or "unaudit"
    QTest::addColumn<QString>("question");  // how the box's first line begins
    QTest::addColumn<QString>("defaultButton");
    const QString deleteDoc = QStringLiteral("真的要删除编码为N1的单据吗？");
    const QString deleteLine = QStringLiteral("真的要删除第 1 行货品[螺丝");
    const QString careful = QStringLiteral("在特定情况下，撤销审核操作可能会造成货品进出存单价金额方面出现误差！");
    const QString yes = QStringLiteral("是");
    const QString no = QStringLiteral("否");
    QTest::newRow("customer return, delete") << "customer return" << "delete" << deleteDoc << yes;
    QTest::newRow("customer return, delete line") << "customer return" << "delete line" << deleteLine << yes;
    QTest::newRow("customer return, audit")
        << "customer return" << "audit" << QStringLiteral("审核后单据将不可修改！") << yes;
    QTest::newRow("customer return, unaudit") << "customer return" << "unaudit" << careful << yes;
    QTest::newRow("purchase receipt, delete") << "purchase receipt" << "delete" << deleteDoc << yes;
    QTest::newRow("purchase receipt, delete line") << "purchase receipt" << "delete line" << deleteLine << yes;
    QTest::newRow("purchase receipt, unaudit")
        << "purchase receipt" << "unaudit" << QStringLiteral("如果这批已审核入库的货品已经出库，") << no;
    QTest::newRow("purchase return, audit")
        << "purchase return" << "audit" << QStringLiteral("审核操作将对库存货品进行更新，") << yes;
    QTest::newRow("purchase return, unaudit") << "purchase return" << "unaudit" << careful << yes;
    QTest::newRow("sales delivery, delete") << "sales delivery" << "delete" << deleteDoc << yes;
    QTest::newRow("sales delivery, unaudit") << "sales delivery" << "unaudit" << careful << yes;
    QTest::newRow("stocktaking, delete line") << "stocktaking" << "delete line" << deleteLine << yes;
    QTest::newRow("stocktaking, unaudit")
        << "stocktaking" << "unaudit" << QStringLiteral("如果这批已审核盘点的货品已经出库，") << no;
}

// The document window's Yes/No questions in the real message box: Esc does nothing and
// the box stays; Return then clicks the question's default button, whose answer the
// window carries out (Yes) or leaves the document as it was (No).
void TestStockDocKinds::questionsIgnoreEscAndTakeTheirDefault()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(QString, question);
    QFETCH(QString, defaultButton);
    const bool yes = defaultButton == QStringLiteral("是");
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"), true);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    Grid* list = control<Grid>(w.get(), "GD");
    Grid* lines = w->lines().GdMx();
    if (command == QLatin1String("unaudit")) {
        if (asksTheScope(kind))
            chooseScope(0);
        else
            msgs.expect(QStringLiteral("真的要继续吗？"), MB::Yes);
        trigger(w.get(), "Menu_Ok");
        QCOMPARE(list->textMatrix(1, 4), set.app().OperatorName);
    } else if (command == QLatin1String("delete line")) {
        trigger(w.get(), "Menu_edit");
        control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->cellRect(1, 1).center());
        QCOMPARE(control<QLineEdit>(w.get(), "TxtHPBM")->text(), QStringLiteral("G1"));
    }
    QCOMPARE(msgs.pending(), 0);
    {
        ShownBoxes boxes;
        boxes.answerByKeys({Qt::Key_Escape, Qt::Key_Return});
        if (command == QLatin1String("delete"))
            trigger(w.get(), "Menu_del");
        else if (command == QLatin1String("delete line"))
            QTest::mouseClick(control<QPushButton>(w.get(), "CmdDel"), Qt::LeftButton);
        else if (command == QLatin1String("audit"))
            trigger(w.get(), "Menu_Ok");
        else
            trigger(w.get(), "Menu_noOk");
        QVERIFY(!boxes.shown.isEmpty());
        const ShownBox& box = boxes.shown.first();
        QVERIFY2(box.lines.value(0).startsWith(question), qPrintable(box.lines.join(QLatin1Char('|'))));
        QCOMPARE(box.buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
        QCOMPARE(box.defaultButton, defaultButton);
        QCOMPARE(box.ignoredKeys, QList<int>{Qt::Key_Escape});
    }
    const QString auditor = set.db().scalar(QStringLiteral("SELECT F6 FROM TB1 WHERE F1 = 'N1'")).toString();
    if (command == QLatin1String("delete"))
        QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1 WHERE F1 = 'N1'")).toInt(), yes ? 0 : 1);
    else if (command == QLatin1String("delete line"))
        QCOMPARE(lines->textMatrix(1, 0), yes ? QStringLiteral("G2") : QStringLiteral("G1"));
    else if (command == QLatin1String("audit"))
        QCOMPARE(auditor.isEmpty(), !yes);
    else
        QCOMPARE(auditor.isEmpty(), yes);
}

void TestStockDocKinds::failingReservationsLeaveTheNumberProposed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unreadable");  // DanNo cannot be read, else its rows cannot be deleted
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return", "stocktaking"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, reservations unreadable").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, reservations kept").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << false;
    }
}

// Reservations that cannot be read or deleted are no failure of the window: the add proposes
// the number it proposes with the reservations in order, a new date renumbers, and the
// document is saved under the number, without a word. A reservation that cannot be deleted
// does not keep the window's own from being written.
void TestStockDocKinds::failingReservationsLeaveTheNumberProposed()
{
    QFETCH(QString, kind);
    QFETCH(bool, unreadable);
    FreshAccountSet set;
    prepare(set);
    Database& db = set.db();
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    auto* number = control<QLineEdit>(w.get(), "Txt0");
    trigger(w.get(), "Menu_Add");
    const QString proposed = number->text();
    QVERIFY(proposed.endsWith(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("0001")));
    trigger(w.get(), "Menu_cancel");
    if (unreadable) {
        db.execute(QStringLiteral("ALTER TABLE DanNo RENAME TO DanNo_gone"));
    } else {
        // Yesterday's reservation of the number blocks nothing, but it stays.
        db.execute(QStringLiteral("INSERT INTO DanNo (DanF1, Flg, Other, DTTM) VALUES (?, 1, '张三', ?)"),
                   {proposed, QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        db.execute(QStringLiteral("CREATE TRIGGER keep_danno BEFORE DELETE ON DanNo BEGIN "
                                  "SELECT RAISE(ABORT, 'reservation kept by the test'); END"));
    }

    trigger(w.get(), "Menu_Add");
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(number->text(), proposed);
    if (!unreadable)
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(Other) FROM (SELECT Other FROM DanNo WHERE DanF1 = ? "
                                          "ORDER BY DTTM)"),
                           {proposed})
                     .toString(),
                 QStringLiteral("张三,") + set.app().OperatorName);
    auto* date = control<QDateEdit>(w.get(), "DTP1");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    date->setDate(tomorrow);
    QVERIFY2(number->text().contains(tomorrow.toString(QStringLiteral("yyMMdd"))), qPrintable(number->text()));
    date->setDate(QDate::currentDate());
    QCOMPARE(number->text(), proposed);
    stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    // A count's line stands uncounted until the strip adds to it once more.
    if (kind == QLatin1String("stocktaking"))
        stripLine(*w, QStringLiteral("G1"), QStringLiteral("2"));
    trigger(w.get(), "Menu_save");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(storedDocs(db, proposed), 1);
    QCOMPARE(msgs.count(), 0);
}

void TestStockDocKinds::unreadableDocumentsToldByTheAdd_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "sales delivery", "customer return", "stocktaking"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Documents that cannot be read when the add looks for its number are told; the number box
// then holds no number, not that of the document shown before.
void TestStockDocKinds::unreadableDocumentsToldByTheAdd()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    saveDocOfKind(set, kind, QStringLiteral("N1"));
    // A count is added only while no document waits for its audit.
    if (kind == QLatin1String("stocktaking"))
        QCOMPARE(AuditStocktaking(set.app(), QStringLiteral("N1")), QString());
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    auto* number = control<QLineEdit>(w.get(), "Txt0");
    msgs.expect(QStringLiteral("数据库操作出错。\rinterrupted"));
    {
        FailingStatements failing(set.db(), QStringLiteral("select F1 from TB1 where F1>=?"));
        trigger(w.get(), "Menu_Add");
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("提示"));
    QCOMPARE(w->Edstu, 1);
    QCOMPARE(number->text(), QString());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
    QCOMPARE(number->text(), QStringLiteral("N1"));
}

void TestStockDocKinds::unreadableLockLetsTheAddGoOn_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "sales delivery", "customer return", "stocktaking"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The add's look for an unposted document that locks it (a count, or for a count any other
// document) finds none when it cannot read: the add goes on without a word.
void TestStockDocKinds::unreadableLockLetsTheAddGoOn()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    {
        FailingStatements failing(set.db(), QStringLiteral("SRT = ''"));
        trigger(w.get(), "Menu_Add");
        QCOMPARE(failing.failed(), 1);
    }
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(w->Edstu, 1);
    const QString given = control<QLineEdit>(w.get(), "Txt0")->text();
    QVERIFY2(given.endsWith(QStringLiteral("0001")), qPrintable(given));
    QCOMPARE(reservedBy(set.db(), given), set.app().OperatorName);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(w->Edstu, 0);
}

void TestStockDocKinds::cancelChecksTheUnitLeftTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");  // "" = nothing
    QTest::newRow("sales delivery") << "sales delivery" << QStringLiteral("[ZZ9]不是有效的收货单位]编码！");
    QTest::newRow("department issue") << "department issue" << QStringLiteral("[ZZ9]不是有效的相关部门]编码！");
    QTest::newRow("purchase receipt") << "purchase receipt" << QString();
    QTest::newRow("purchase return") << "purchase return" << QString();
    QTest::newRow("customer return") << "customer return" << QString();
}

// A unit code that no unit has, left typed in the unit combo, is told by the cancel of a kind
// that checks the combo when it is left, before the edit is dropped; the cancel then goes on
// and releases the number.
void TestStockDocKinds::cancelChecksTheUnitLeftTyped()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    trigger(w.get(), "Menu_Add");
    const QString given = control<QLineEdit>(w.get(), "Txt0")->text();
    QCOMPARE(reservedBy(set.db(), given), set.app().OperatorName);
    auto* unit = control<QComboBox>(w.get(), "CmbLB");
    unit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(unit->hasFocus(), TestWaitMs());
    unit->setEditText(QStringLiteral("ZZ9"));
    if (!told.isEmpty())
        msgs.expect(told);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(msgs.last().text, told);
        QCOMPARE(msgs.last().title, QString());
        QCOMPARE(msgs.last().icon(), int(MB::Information));
    }
    QCOMPARE(w->Edstu, 0);
    QVERIFY(unit->isHidden());
    QCOMPARE(reservedBy(set.db(), given), QString());
}

void TestStockDocKinds::cancelCommitsTheOpenCellAsTheKindSays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");  // "" = nothing
    QTest::newRow("purchase receipt") << "purchase receipt" << QStringLiteral("资料库中不存在这个");
    QTest::newRow("sales delivery") << "sales delivery" << QStringLiteral("无效的货品编码!");
    QTest::newRow("stocktaking") << "stocktaking" << QStringLiteral("资料库中不存在这个");
    QTest::newRow("purchase return") << "purchase return" << QString();
    QTest::newRow("customer return") << "customer return" << QString();
}

// A code typed into a line's open cell: the cancel of the receipts, the outbound kinds and the
// count commits the cell before the edit is dropped and so tells a code no goods has; the
// returns drop the open cell unchecked.
void TestStockDocKinds::cancelCommitsTheOpenCellAsTheKindSays()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    FreshAccountSet set;
    prepare(set);
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    showActive(w.get());
    trigger(w.get(), "Menu_Add");
    QLineEdit* editor = w->lines().TxtEnter();
    QVERIFY(!editor->isHidden());
    editor->setText(QStringLiteral("NOSUCH"));
    if (!told.isEmpty())
        msgs.expect(told);
    trigger(w.get(), "Menu_cancel");
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), told.isEmpty() ? 0 : 1);
    QCOMPARE(w->Edstu, 0);
    QVERIFY(editor->isHidden());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM TB1")).toInt(), 0);
}

VX_REGISTER_TEST(TestStockDocKinds)
#include "tst_stockdockinds.moc"
