// Every date the program shows or prints reads one way: the year, the month and
// the day joined by "-", month and day without a leading zero. A date of the
// 5th of this month is read where a clerk meets it: in the document and voucher
// lists, in the date boxes, in the reports' lists, and on paper (pdftotext).
#include "accounts/LedgerForm.h"
#include "accounts/VoucherForm.h"
#include "accounts/VoucherService.h"
#include "basicdata/A2.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "documents/inbound/B1.h"
#include "documents/inbound/ReceiptPolicies.h"
#include "forms/Query.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "print/Myprn.h"
#include "reports/JxcHZ.h"
#include "reports/JxcMx.h"
#include "reports/StatisticsReportForm.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

// Two data-driven tests: shownDates takes one row per entry of the readers map, and printedPeriods
// takes one row per printed report together with the template file it needs.
class TestDateForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownDates_data();
    void shownDates();
    void printedPeriods_data();
    void printedPeriods();
};

namespace {

// The 5th of this month: the opening lists hold it, and its day has one digit.
QDate day()
{
    const QDate today = QDate::currentDate();
    // Since day is always the 5th, day().addDays(-4) is the 1st of the same month, so every period
    // below stays inside one month.
    return QDate(today.year(), today.month(), 5);
}

// The date as a clerk reads it, spelled out here: no leading zeros.
QString shown(const QDate& d)
{
    // For month 3 and day 5 this gives the year followed by "-3-5", not "-03-05".
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

// A supplier and a goods; an audited purchase receipt RK1 and a payment FK1 of day().
void book(FreshAccountSet& set)
{
    App& app = set.app();
    BuildMainMenu(app.Menus);
    LoadSettings(app);
    set.loginAs(QStringLiteral("001"));
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    Database& db = set.db();
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    AddGoods(db, {QStringLiteral("G1"), QStringLiteral("货品一")});
    const StockDocPolicy policy = PurchaseReceiptPolicy();
    StockDoc doc;
    doc.head.number = QStringLiteral("RK1");
    doc.head.date = day();
    doc.head.unitCode = QStringLiteral("S1");
    StockDocLine line;
    line.goods = QStringLiteral("G1");
    line.qty = 2;
    line.price = 3;
    line.amount = 6;
    doc.lines << line;
    // An empty string from SaveStockDoc and AuditStockDoc means success; the audit needs RK1
    // already saved.
    QCOMPARE(SaveStockDoc(app, policy, StockDocTypeName(db, policy), doc, {}), QString());
    QCOMPARE(AuditStockDoc(app, policy, QStringLiteral("RK1")), QString());
    // The payment amount is passed as text, as a clerk would type it.
    VoucherInput payment{QStringLiteral("FK1"), day(), QStringLiteral("S1"), QStringLiteral("4"), QStringLiteral("经手"), {}};
    QCOMPARE(int(SaveVoucher(app, VoucherSideOf(DocKind::Payment), payment, nullptr).status),
             int(VoucherSaveStatus::Saved));
}

template <class W>
W* control(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QString::fromLatin1(name));
    // A missing child is recorded as a failure under its object name, and null is still returned
    // to the caller.
    if (!c)
        QTest::qFail(name, __FILE__, __LINE__);
    return c;
}

QAction* action(QWidget* w, const char* name)
{
    return control<QAction>(w, name);
}

// A window shown at a real size; closed and let go with the pointer.
template <class W, class... Args>
std::unique_ptr<W> shownWindow(Args&&... args)
{
    auto w = std::make_unique<W>(std::forward<Args>(args)...);
    // Delete-on-close is turned off so that only the unique_ptr deletes the window, and closing it
    // cannot leave the pointer dangling.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1200, 700);
    w->show();
    return w;
}

// The first row of `grid` whose column 0 is `key`, its cell in `col`.
QString cellOfRow(Grid* grid, const QString& key, int col)
{
    // The search starts at row 1, so row 0 is never matched against the key.
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->textMatrix(r, 0) == key)
            return grid->textMatrix(r, col);
    // A readable marker instead of an empty string makes a failed comparison show which key had no
    // row.
    return QStringLiteral("<no row %1>").arg(key);
}

// A report window run over the period from the 1st of this month to day().
template <class W>
void runOverMonth(W& w)
{
    // Both boxes are set before Cmd is clicked, so the report runs over the 1st to the 5th.
    w.DTP0->setDate(day().addDays(-4));
    w.DTP1->setDate(day());
    control<QPushButton>(&w, "Cmd")->click();
}

using Reader = std::function<QString(FreshAccountSet&)>;

const std::map<QString, Reader>& readers()
{
    // Built once and shared by the data function and the test; std::map orders the rows by their
    // key.
    static const std::map<QString, Reader> r{
        {QStringLiteral("receipt list"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<PurchaseReceiptWindow>(set.app());
             return cellOfRow(control<Grid>(w.get(), "GD"), QStringLiteral("RK1"), 1);
         }},
        {QStringLiteral("receipt date box"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<PurchaseReceiptWindow>(set.app());
             // The date box Txt1 is read only after the window switches to its second tab.
             control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
             return control<QLineEdit>(w.get(), "Txt1")->text();
         }},
        {QStringLiteral("receipt date picker"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<PurchaseReceiptWindow>(set.app());
             control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
             // The picker is given day() first, so what is checked is how it displays a date, not
             // what it held before.
             control<QDateEdit>(w.get(), "DTP1")->setDate(day());
             return control<QDateEdit>(w.get(), "DTP1")->text();
         }},
        {QStringLiteral("payment list"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<PayLst>(set.app(), DocKind::Payment);
             return cellOfRow(control<Grid>(w.get(), "GD"), QStringLiteral("FK1"), 1);
         }},
        {QStringLiteral("payment date picker"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<PayLst>(set.app(), DocKind::Payment);
             control<QDateEdit>(w.get(), "DTP")->setDate(day());
             return control<QDateEdit>(w.get(), "DTP")->text();
         }},
        {QStringLiteral("query date picker"),
         [](FreshAccountSet& set) {
             Query q(set.app());
             // A single date field, selected as field 0, makes the dialog show its date picker.
             q.setFields({{QStringLiteral("日期"), QStringLiteral("TB1.F2"), QueryFieldType::Date}}, 0);
             q.DTP->setDate(day());
             return q.DTP->text();
         }},
        {QStringLiteral("detail report list"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<JxcMx>(set.app());
             runOverMonth(*w);
             return cellOfRow(w->GD, QStringLiteral("RK1"), 1);
         }},
        {QStringLiteral("detail report period"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<JxcMx>(set.app());
             runOverMonth(*w);
             return w->DTP1->text();
         }},
        {QStringLiteral("receipt statistics list"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<Lst>(set.app(), nullptr, QStringLiteral("B2"));
             runOverMonth(*w);
             return cellOfRow(w->GD, QStringLiteral("RK1"), 1);
         }},
        {QStringLiteral("customer quotation, dated zero-padded as earlier stored"),
         [](FreshAccountSet& set) {
             set.app().OfferCustomerPrice = 1;
             AddUnit(set.db(), {QStringLiteral("K1"), QStringLiteral("客户一"), UnitKind::Customer, 0});
             // The price row is written straight into the table with SqlDate, bypassing the
             // program's own saving, and the test checks that column 5 of the goods' row still
             // shows the date without leading zeros.
             set.db().execute(QStringLiteral("INSERT INTO KhPrice (F0, F1, F7, F9) VALUES ('K1', 'G1', 3, ?)"),
                              {SqlDate(day())});
             auto w = shownWindow<A2>(set.app());
             w->TabS->setCurrentIndex(1);
             return cellOfRow(w->GdMx(), QStringLiteral("G1"), 5);
         }},
        {QStringLiteral("ledger period"),
         [](FreshAccountSet& set) {
             auto w = shownWindow<KuanHz>(set.app(), 10, QStringLiteral("应付货款总账"));
             runOverMonth(*w);
             return w->DTP1->text();
         }},
    };
    return r;
}

}  // namespace

void TestDateForms::shownDates_data()
{
    QTest::addColumn<QString>("where");
    // Each row is named by its map key and carries the same key, which shownDates uses to find its
    // reader.
    for (const auto& [where, read] : readers())
        QTest::newRow(qPrintable(where)) << where;
}

void TestDateForms::shownDates()
{
    QFETCH(QString, where);
    FreshAccountSet set;
    book(set);
    // The script is set up before the window is made; a count of zero at the end means no message
    // box was raised.
    MessageScript msgs;
    QCOMPARE(readers().at(where)(set), shown(day()));
    QCOMPARE(msgs.count(), 0);
}

void TestDateForms::printedPeriods_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("templateFile");
    // Each report prints through its own template file, which is installed with vxp.dat before
    // printing.
    QTest::newRow("summary") << "summary" << "Pjcchz.vxp";
    QTest::newRow("detail") << "detail" << "Pjccmx.vxp";
    QTest::newRow("receipt statistics") << "statistics" << "plst.vxp";
    QTest::newRow("payables ledger") << "ledger" << "pkhzF.vxp";
}

// The period a report prints reads as its date boxes show it, and so do the
// documents' dates it lists.
void TestDateForms::printedPeriods()
{
    QFETCH(QString, report);
    QFETCH(QString, templateFile);
    FreshAccountSet set;
    book(set);
    MessageScript msgs;
    // The fake printers live in the set's folder for as long as this object stays in scope.
    FakePrinters::Installation printers(set.folder());
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), templateFile}));
    std::unique_ptr<QWidget> w;
    QAction* print = nullptr;
    // Each branch moves its window into w so it stays alive through printing; the statistics
    // window's print action is found by object name, the others through a member.
    if (report == QLatin1String("summary")) {
        auto r = shownWindow<JxcHZ>(set.app());
        runOverMonth(*r);
        print = r->Menu_print1;
        w = std::move(r);
    } else if (report == QLatin1String("detail")) {
        auto r = shownWindow<JxcMx>(set.app());
        runOverMonth(*r);
        print = r->Menu_print;
        w = std::move(r);
    } else if (report == QLatin1String("statistics")) {
        auto r = shownWindow<Lst>(set.app(), nullptr, QStringLiteral("B2"));
        runOverMonth(*r);
        print = action(r.get(), "Menu_print1");
        w = std::move(r);
    } else {
        auto r = shownWindow<KuanHz>(set.app(), 10, QStringLiteral("应付货款总账"));
        runOverMonth(*r);
        print = r->Menu_print;
        w = std::move(r);
    }
    QVERIFY(print);
    // The lambda triggers the print action, and PrintFromPreview captures the printed output or a
    // failure message.
    const PreviewPrint printed = PrintFromPreview(*printers.printers, [print] { print->trigger(); });
    QVERIFY2(printed.failure.isEmpty(), qPrintable(printed.failure));
    const QString& raw = printed.text;
    // The expected period text is passed through the same PrintedText conversion as the printout,
    // so both sides are compared in one form.
    const QString text = PrintedText(raw);
    const QDate from = day().addDays(-4);
    QVERIFY2(text.contains(PrintedText(QStringLiteral("期间：") + shown(from))), qPrintable(raw));
    QVERIFY2(text.contains(shown(day())), qPrintable(raw));
    // Neither end of the period may appear in its zero-padded yyyy-MM-dd form anywhere on the
    // paper.
    for (const QDate& d : {from, day()})
        QVERIFY2(!text.contains(d.toString(QStringLiteral("yyyy-MM-dd"))), qPrintable(raw));
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestDateForms)
#include "tst_dateforms.moc"
