#include "core/App.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/LineEditor.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/stocktaking/C2.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "documents/supplierreturn/B3.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Keys typed as a barcode scanner types them, faster than a picker opens or closes: every
// key reaches the line, in order. G1 has the batches XA1 (more in stock, listed first) and
// XB2, and the goods XB2 exists: a scanned "XB2" that loses a key ends as XA1 on the line,
// or as a goods the books do not know. The clerk's quantity "2.5", typed as fast right
// after a picker closed, reaches the line's quantity: a lost key leaves the line at its
// first quantity, which a clerk can save unnoticed.
class TestKeysAtScannerSpeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postedBeforeTheFirstIsHandled_data();
    void postedBeforeTheFirstIsHandled();
    void postedToTheWindowAsThePickerCloses_data();
    void postedToTheWindowAsThePickerCloses();
    void typedOnAnXServer_data();
    void typedOnAnXServer();
    void typedAfterAPickerOnAnXServer_data();
    void typedAfterAPickerOnAnXServer();
};

namespace {

// Where the keys go: straight into a cell or the strip, or into a picker opened over one
// (by the attribute picker button, by Ctrl+F in the code cell, by the strip's "?").
enum class Place { BatchCell, CodeCell, Strip, BatchPicker, CodePicker, StripPicker };

// "\r" in keys stands for Return, "^f" for Ctrl+F. `pickersOnly`: the rows where a picker opens.
void addRows(bool pickersOnly)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("before");  // typed at the place (where a picker opens, before it)
    QTest::addColumn<QString>("search");  // typed into the picker's search box as it shows
    QTest::addColumn<QString>("after");   // typed once the picker lists: its Enter chooses, the
                                          // keys after it go on in the window
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("qty");
    const auto row = [](const char* name, const char* kind, Place place, const char* before, const char* search,
                        const char* after, const char* code, const char* batch, const char* qty) {
        QTest::newRow(name) << QString::fromLatin1(kind) << int(place) << QString::fromLatin1(before)
                            << QString::fromLatin1(search) << QString::fromLatin1(after) << QString::fromLatin1(code)
                            << QString::fromLatin1(batch) << QString::fromUtf8(qty);
    };
    if (!pickersOnly) {
        // Cells that take typing: the batch, then Enter to the quantity.
        row("receipt batch cell", "purchase receipt", Place::BatchCell, "XB2\r2.5\r", "", "", "G1", "XB2", "2.5 个");
        row("stocktaking batch cell", "stocktaking", Place::BatchCell, "XB2\r2.5\r", "", "", "G1", "XB2", "2.5 个");
        // The code, then Enter through the batch, which a sale takes from the picker only, to the quantity.
        row("goods-code cell", "sales delivery", Place::CodeCell, "XB2\r\r2.5\r", "", "", "XB2", "", "2.5 个");
        row("quick-entry strip", "sales delivery", Place::Strip, "XB2\r", "", "", "XB2", "", "1 个");
    }
    // The batch scanned into the picker, chosen with Enter, committed with the next, and the
    // quantity typed in the cell that Enter moved to.
    row("receipt batch picker", "purchase receipt", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", "G1", "XB2",
        "2.5 个");
    row("sale batch picker", "sales delivery", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", "G1", "XB2", "2.5 个");
    row("purchase return batch picker", "purchase return", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", "G1", "XB2",
        "2.5 个");
    // Ctrl+F opens the goods picker on the code typed so far.
    row("goods picker by Ctrl+F", "sales delivery", Place::CodePicker, "XB2^f", "", "\r\r\r2.5\r", "XB2", "", "2.5 个");
    // The strip's picker moves the cursor on to the quantity, whose Enter adds the line.
    row("strip's goods picker", "sales delivery", Place::StripPicker, "XB2", "", "\r2.5\r", "XB2", "", "2.5 个");
    row("receipt strip's goods picker", "purchase receipt", Place::StripPicker, "XB2", "", "\r2.5\r", "XB2", "",
        "2.5 个");
    row("purchase return strip's goods picker", "purchase return", Place::StripPicker, "XB2", "", "\r2.5\r", "XB2",
        "", "2.5 个");
}

bool isPicker(Place place)
{
    return place == Place::BatchPicker || place == Place::CodePicker || place == Place::StripPicker;
}

// One key of a row's keys: "\r" Return, "^x" the letter with Ctrl.
struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
};

QList<Key> keysOf(const QString& keys)
{
    QList<Key> out;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('\r'))
            out << Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        else if (c == QLatin1Char('^') && i + 1 < keys.size())
            out << Key{keys.at(++i).toUpper().unicode(), Qt::ControlModifier, QString()};
        else
            out << Key{c.toUpper().unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
    }
    return out;
}

// Records the boxes of `window` other than `expected` that a key press reaches.
class StrayKeys : public QObject {
public:
    StrayKeys(QWidget* window, QList<QWidget*> expected) : m_window(window), m_expected(std::move(expected))
    {
        qApp->installEventFilter(this);
    }
    ~StrayKeys() override { qApp->removeEventFilter(this); }
    QStringList boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::KeyPress && box && m_window->isAncestorOf(box) && !m_expected.contains(box))
            boxes << box->objectName();
        return false;
    }

private:
    QWidget* m_window;
    QList<QWidget*> m_expected;
};

// Types `keys` into `target`, which has the focus.
using Typist = std::function<void(QWidget* target, const QString& keys)>;

// Every key is queued to the widget before the first is handled.
void postKeys(QWidget* target, const QString& keys)
{
    for (const Key& k : keysOf(keys))
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(target, new QKeyEvent(type, k.key, k.mods, k.text));
}

// The X server's keyboard types the keys, `delayMs` apart, while the program runs on.
Typist typeOnX(int delayMs)
{
    return [delayMs](QWidget*, const QString& keys) {
        if (keys.isEmpty())
            return;
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)};
        for (const Key& k : keysOf(keys)) {
            if (k.key == Qt::Key_Return)
                args << QStringLiteral("Return");
            else if (k.mods & Qt::ControlModifier)
                args << QStringLiteral("ctrl+") + QChar(k.key).toLower();
            else if (k.text == QLatin1String("."))
                args << QStringLiteral("period");
            else
                args << k.text;
        }
        QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), args));
    };
}

// A new document of the row's kind gets the row's keys at its place. Posted, a picker gets
// its search keys as it shows and the rest in its list once it lists, all of them before
// the list has handled the first; with `afterChoiceToWindow` only the Enter that chooses
// goes to the list, and the keys after it to the window's focus widget, as the window system
// sends them there once the window has the keyboard again while the picker's close is still
// queued. On an X server the keyboard types on from the place, or from the picker as it
// shows, without waiting. The first line then holds the row's code, batch and quantity.
// `inArea`: the document window stands in an MDI area, as the main window shows it, whose
// window has the keyboard.
void scanXB2(const Typist& type, bool afterChoiceToWindow = false, bool inArea = false)
{
    QFETCH(QString, kind);
    QFETCH(int, place);
    const Place at = Place(place);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    set.app().HpsxName = QStringLiteral("批号");
    receiveStock(set, QStringLiteral("RK0"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QStringLiteral("XA1")}, {QStringLiteral("G1"), 3, 2, QStringLiteral("XB2")}});
    AddGoods(set.db(), {QStringLiteral("XB2"), QStringLiteral("垫圈")});
    MessageScript msgs;
    std::unique_ptr<QMdiArea> area;
    if (inArea)
        area = std::make_unique<QMdiArea>();
    auto w = openDocKind(set.app(), kind);
    QWidget* window = w.get();
    if (area) {
        area->resize(1100, 700);
        area->addSubWindow(w.get())->resize(1000, 600);
        window = area.get();
    } else {
        w->resize(1000, 600);
    }
    window->show();
    w->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, TestWaitMs()));
    trigger(w.get(), "Menu_Add");
    LineEditor& lines = w->lines();
    const bool batch = at == Place::BatchCell || at == Place::BatchPicker;
    const bool strip = at == Place::Strip || at == Place::StripPicker;
    if (batch)
        stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
    if (!strip)
        lines.editAt(1, batch ? LineRole::Attribute : LineRole::Code);
    QWidget* target = strip ? static_cast<QWidget*>(lines.stripCode()) : lines.TxtEnter();
    target->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), TestWaitMs());

    // No key reaches another box of the window.
    StrayKeys stray(w.get(), {lines.TxtEnter(), lines.stripCode(), w->findChild<QLineEdit*>(QStringLiteral("TxtSL"))});

    QFETCH(QString, before);
    QFETCH(QString, search);
    QFETCH(QString, after);
    QString listedFirst;
    if (isPicker(at)) {
        WhenModal(
            [&](QWidget* picker) {
                auto* box = control<QLineEdit>(picker, at == Place::BatchPicker ? "Txt" : "Txt0");
                Grid* list = control<Grid>(picker, "GD");
                // On X the keyboard types on from here without waiting for the list.
                if (OnXServer()) {
                    if (at != Place::CodePicker)
                        type(box, search + after);
                    return;
                }
                type(box, search);
                QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus() && !list->textMatrix(1, 0).isEmpty(), TestWaitMs());
                listedFirst = list->textMatrix(1, 0);
                if (!afterChoiceToWindow) {
                    type(list, after);
                    return;
                }
                QWidget* windowFocus = w->focusWidget();
                QVERIFY(windowFocus);
                type(list, after.left(1));
                type(windowFocus, after.mid(1));
            });
    }
    // A window the keys left open (a picker, a message) is closed a while after the keys, so
    // that the checks below fail instead of waiting under it for ever.
    QTimer leftOpen;
    leftOpen.setSingleShot(true);
    QObject::connect(&leftOpen, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            qWarning("%s was left open", qPrintable(open->objectName()));
            open->close();
        }
    });
    leftOpen.start(60000);
    // Keys at the place; on X those of Ctrl+F's picker follow at once.
    type(target, OnXServer() && at == Place::CodePicker ? before + after : before);
    if (at == Place::StripPicker) {
        QTRY_COMPARE_WITH_TIMEOUT(lines.stripCode()->text(), QStringLiteral("XB2"), TestWaitMs());
        QTest::mouseClick(control<QPushButton>(w.get(), "CmdQry"), Qt::LeftButton);
    } else if (at == Place::BatchPicker) {
        QTest::mousePress(control<QPushButton>(w.get(), "CmdSX"), Qt::LeftButton);
    }

    const int qtyCol = lines.col(kind == QLatin1String("stocktaking") ? CountedRole : LineRole::Quantity);
    QFETCH(QString, qty);
    QTRY_COMPARE_WITH_TIMEOUT(lines.GdMx()->textMatrix(1, qtyCol), qty, TestWaitMs());
    leftOpen.stop();
    QTEST(lines.cell(1, LineRole::Code), "code");
    QTEST(lines.cell(1, LineRole::Attribute), "batch");
    if (isPicker(at) && !OnXServer())
        QCOMPARE(listedFirst, QStringLiteral("XB2"));
    QCOMPARE(msgs.count(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(stray.boxes, QStringList());
}

}  // namespace

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled_data()
{
    addRows(false);
}

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled()
{
    scanXB2(postKeys);
}

// Keys after the choice that wait for the window's focus widget while the picker closes:
// they reach the box the window's focus goes to after the picker, in order.
void TestKeysAtScannerSpeed::postedToTheWindowAsThePickerCloses_data()
{
    addRows(true);
}

void TestKeysAtScannerSpeed::postedToTheWindowAsThePickerCloses()
{
    scanXB2(postKeys, true);
}

void TestKeysAtScannerSpeed::typedOnAnXServer_data()
{
    addRows(false);
}

// The same keys from an X server's keyboard, typed 0 and 5 ms apart, with a window manager
// and without one: a window there has the keyboard only once the server (or the manager)
// moved it there, and keys typed meanwhile go to the window that had it.
void TestKeysAtScannerSpeed::typedOnAnXServer()
{
    if (OnXServer()) {
        const std::unique_ptr<QProcess> manager = WindowManagerAsked();
        if (QTest::currentTestFailed())
            return;
        for (const int delayMs : {0, 5}) {
            qInfo("keys %d ms apart", delayMs);
            scanXB2(typeOnX(delayMs));
            if (QTest::currentTestFailed())
                return;
        }
        return;
    }
    // Elsewhere the row runs again in a child of this test, on an X server of its own.
    RunOnXServer("TestKeysAtScannerSpeed", {QStringLiteral("xdotool")});
}

// After each picker the clerk's keys go on at once, in the windows that issue from stock:
// the batch picker from its button, the goods picker from the code cell (Ctrl+F) and from
// the strip.
void TestKeysAtScannerSpeed::typedAfterAPickerOnAnXServer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<int>("delayMs");
    for (const char* kind : {"sales delivery", "department issue", "purchase return"})
        for (const int delayMs : {0, 5, 10}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s batch picker %d ms", kind, delayMs)
                << k << int(Place::BatchPicker) << QString() << QStringLiteral("XB2\r") << QStringLiteral("\r\r2.5\r")
                << QStringLiteral("G1") << QStringLiteral("XB2") << QStringLiteral("2.5 个") << delayMs;
            QTest::addRow("%s goods picker by Ctrl+F %d ms", kind, delayMs)
                << k << int(Place::CodePicker) << QStringLiteral("XB2^f") << QString()
                << QStringLiteral("\r\r\r2.5\r") << QStringLiteral("XB2") << QString() << QStringLiteral("2.5 个")
                << delayMs;
            QTest::addRow("%s strip's goods picker %d ms", kind, delayMs)
                << k << int(Place::StripPicker) << QStringLiteral("XB2") << QString() << QStringLiteral("\r2.5\r")
                << QStringLiteral("XB2") << QString() << QStringLiteral("2.5 个") << delayMs;
        }
}

// The row's keys, its delay apart, five times, with a window manager and without one.
void TestKeysAtScannerSpeed::typedAfterAPickerOnAnXServer()
{
    if (!OnXServer()) {
        RunOnXServer("TestKeysAtScannerSpeed", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QFETCH(int, delayMs);
    for (int trial = 1; trial <= 5; ++trial) {
        qInfo("trial %d", trial);
        scanXB2(typeOnX(delayMs), false, true);
        if (QTest::currentTestFailed())
            return;
    }
}

VX_REGISTER_TEST(TestKeysAtScannerSpeed)
#include "tst_keysatscannerspeed.moc"
