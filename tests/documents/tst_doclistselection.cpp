// The list page of each stock-document window as the clerk sees it after the
// program fills or moves the list: which cell is current, which cells show
// selected and what the status line says, after a search (one that finds
// documents and one that finds none), the column sort, a page switch, a delete
// and a save (the window's own, and an automatic delivery), each after a click
// on a cell of the amount column; and again once the detail page was shown and
// the list page came back.
#include "core/SqlText.h"
#include "documents/StockDocTestSupport.h"
#include "forms/Query.h"
#include "platform/Grid.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <algorithm>

class TestDocListSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listShowsWhatItsKindSays_data();
    void listShowsWhatItsKindSays();
};

namespace {

// What the clerk does after clicking cell (2, 5) of a list of three documents.
enum class Step {
    Search,       // a search without conditions: the three documents again
    EmptySearch,  // a search for a number no document has
    Sort,         // a click on the amount column's caption and its sort
    PageSwitch,   // nothing more: the detail page, then the list page
    Delete,       // the document of the clicked row deleted
    Save,         // a new document added and saved
    Automatic,    // an automatic delivery saved and audited (the deliveries' window only)
};

// The list's current cell and selection, and the status line, at one moment.
struct Seen {
    int row = 0;
    int col = 0;
    int rowSel = 0;
    int colSel = 0;
    QString status;
};

// Runs the query dialog the window's search opens: every document, or the documents
// numbered `number`.
void answerSearch(const QString& number)
{
    WhenModal([number](QWidget* d) {
        auto* q = qobject_cast<Query*>(d);
        QVERIFY(q);
        if (!number.isEmpty()) {
            q->CmbF->setCurrentIndex(0);
            q->CmbF_Click();
            q->cmbGx->setCurrentText(QStringLiteral("等于(=)"));
            q->Txt->setText(number);
        }
        q->CmdQuery->click();
    });
}

// Adds a document of the kind through the window, with one line of G1, and saves it.
void addAndSave(StockDocForm& w, const QString& kind)
{
    trigger(&w, "Menu_Add");
    QCOMPARE(w.Edstu, 1);
    if (kind == QLatin1String("stocktaking")) {
        typeIntoCell(w, 1, 0, QStringLiteral("G1"));
        typeIntoCell(w, 1, 4, QStringLiteral("4"));
    } else {
        const bool customer = kind == QLatin1String("sales delivery") || kind == QLatin1String("customer return");
        control<QComboBox>(&w, "CmbLB")->setEditText(customer ? QStringLiteral("B001") : QStringLiteral("A001"));
        stripLine(w, QStringLiteral("G1"), QStringLiteral("1"));
    }
    trigger(&w, "Menu_save");
    QCOMPARE(w.Edstu, 0);
}

// The list's state as shown, with the selection as drawn: the current cell and
// the selection's far corner drawn selected, the rest of the first and second row not.
void compareShown(Grid* list, const StatusFrame& frame, const Seen& expected)
{
    QCOMPARE(list->row(), expected.row);
    QCOMPARE(list->col(), expected.col);
    QCOMPARE(list->rowSel(), expected.rowSel);
    QCOMPARE(list->colSel(), expected.colSel);
    QCOMPARE(frame.panels.value(4), expected.status);
    QVERIFY(CellDrawnSelected(list, expected.row, expected.col));
    QVERIFY(CellDrawnSelected(list, expected.rowSel, expected.colSel));
    const auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    for (int r = 1; r <= 2 && r < list->rows(); ++r)
        for (int c : {0, 1, 5, 6})
            if (!between(r, expected.row, expected.rowSel) || !between(c, expected.col, expected.colSel))
                QVERIFY2(!CellDrawnSelected(list, r, c), qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
}

}  // namespace

Q_DECLARE_METATYPE(Step)

void TestDocListSelection::listShowsWhatItsKindSays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("row");     // the current row then
    QTest::addColumn<int>("col");     // the current column then
    QTest::addColumn<int>("rowSel");  // where the selection ends
    QTest::addColumn<int>("colSel");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("statusBack");  // the status once the list page came back
    const QString first = QStringLiteral("共 3 条记录 当前为第 1 条");
    const QString second = QStringLiteral("共 3 条记录 当前为第 2 条");
    // The receipts' and the counts' windows read their list from its first column; the
    // deliveries' and the returns' windows make its first row current where the clerk's
    // column is.
    const QList<std::pair<QString, int>> kinds{{QStringLiteral("purchase receipt"), 0},
                                               {QStringLiteral("sales delivery"), 5},
                                               {QStringLiteral("purchase return"), 5},
                                               {QStringLiteral("customer return"), 5},
                                               {QStringLiteral("stocktaking"), 0}};
    for (const auto& [kind, readCol] : kinds) {
        const QByteArray k = kind.toUtf8();
        const QString empty = kind == QLatin1String("purchase return") ? QStringLiteral("无信息")
                                                                       : QStringLiteral("无单据信息");
        QTest::newRow(k + ", search") << kind << Step::Search << 1 << readCol << 1 << readCol << first << first;
        // Nothing found: the list emptied keeps the clerk's column and says nothing until it
        // is shown again.
        QTest::newRow(k + ", empty search") << kind << Step::EmptySearch << 1 << 5 << 1 << 5 << second << empty;
        // The sort moves rows only: the column stays selected whole.
        QTest::newRow(k + ", sort") << kind << Step::Sort << 1 << 5 << 3 << 5 << first << first;
        QTest::newRow(k + ", page switch") << kind << Step::PageSwitch << 2 << 5 << 2 << 5 << second << second;
        QTest::newRow(k + ", delete") << kind << Step::Delete << 2 << 5 << 2 << 5
                                      << QStringLiteral("共 2 条记录 当前为第 2 条")
                                      << QStringLiteral("共 2 条记录 当前为第 2 条");
        QTest::newRow(k + ", save") << kind << Step::Save << 4 << 5 << 4 << 5
                                    << QStringLiteral("共 4 条记录 当前为第 4 条")
                                    << QStringLiteral("共 4 条记录 当前为第 4 条");
    }
    QTest::newRow("sales delivery, automatic document")
        << QStringLiteral("sales delivery") << Step::Automatic << 4 << 5 << 4 << 5
        << QStringLiteral("共 4 条记录 当前为第 4 条") << QStringLiteral("共 4 条记录 当前为第 4 条");
}

void TestDocListSelection::listShowsWhatItsKindSays()
{
    QFETCH(QString, kind);
    QFETCH(Step, step);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, rowSel);
    QFETCH(int, colSel);
    QFETCH(QString, status);
    QFETCH(QString, statusBack);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    // Stock enough for a delivery of G1.
    set.db().execute(QStringLiteral("UPDATE TA4 SET F8 = 10 WHERE F1 = 'G1'"));
    for (int i = 1; i <= 3; ++i)
        saveDocOfKind(set, kind, QStringLiteral("N%1").arg(i));
    // The automatic delivery is audited at once: G1 received yesterday.
    if (step == Step::Automatic)
        receiveStock(set, QStringLiteral("RK1"), QDate::currentDate().addDays(-1),
                     {{QStringLiteral("G1"), 20, 2, QString()}});
    if (QTest::currentTestFailed())
        return;
    // A new count is taken only with every document posted: these three stand audited.
    if (step == Step::Save && kind == QLatin1String("stocktaking"))
        set.db().execute(QStringLiteral("UPDATE TB1 SET SRT = F1, F6 = '系统管理员'"));
    StatusFrame frame;
    set.app().MainWindow = &frame;
    const auto noFrame = qScopeGuard([&set] { set.app().MainWindow = nullptr; });
    MessageScript msgs;
    auto w = openDocKind(set.app(), kind);
    w->resize(1200, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    Grid* list = control<Grid>(w.get(), "GD");
    auto* tabs = control<QTabBar>(w.get(), "TabS");
    QCOMPARE(list->rows(), 4);
    QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 1 条"));

    const QRect cell = list->cellRect(2, 5);
    QVERIFY(list->viewport()->rect().contains(cell));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->row(), 2);
    QCOMPARE(list->col(), 5);
    QCOMPARE(frame.panels.value(4), QStringLiteral("共 3 条记录 当前为第 2 条"));

    switch (step) {
    case Step::Search:
        answerSearch(QString());
        trigger(w.get(), "Menu_query");
        QCOMPARE(list->rows(), 4);
        break;
    case Step::EmptySearch:
        answerSearch(QStringLiteral("NONE"));
        trigger(w.get(), "Menu_query");
        QCOMPARE(list->rows(), 2);
        break;
    case Step::Sort: {
        bool sorted = false;
        WhenPopup([&sorted](QMenu* menu) {
            sorted = true;
            ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
        });
        QHeaderView* header = list->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(sorted);
        break;
    }
    case Step::PageSwitch:
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        break;
    case Step::Delete:
        msgs.expect(QStringLiteral("真的要删除编码为N2的单据吗？"), MB::Yes);
        trigger(w.get(), "Menu_del");
        QCOMPARE(list->rows(), 3);
        QCOMPARE(list->textMatrix(2, 0), QStringLiteral("N3"));
        break;
    case Step::Save:
        addAndSave(*w, kind);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(list->rows(), 5);
        tabs->setCurrentIndex(0);
        break;
    case Step::Automatic: {
        RecordSet records = set.db().query(QStringLiteral("SELECT 'G1', 3"));
        QVERIFY(qobject_cast<D1*>(w.get())->AutoCk(DateText(QDate::currentDate()), QStringLiteral("B001"), records));
        QCOMPARE(list->rows(), 5);
        tabs->setCurrentIndex(0);
        break;
    }
    }
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), step == Step::Delete ? 1 : 0);
    compareShown(list, frame, {row, col, rowSel, colSel, status});
    if (QTest::currentTestFailed())
        return;

    // The detail page and back: the row the list stood on, the column it showed.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    compareShown(list, frame, {row, col, row, col, statusBack});
}

VX_REGISTER_TEST(TestDocListSelection)
#include "tst_doclistselection.moc"
