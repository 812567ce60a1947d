#include "core/App.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/LineEditor.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/stocktaking/C2.h"
#include "documents/supplierreturn/B3.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

// Keys typed as a barcode scanner types them, faster than a picker opens: every
// key reaches the line, in order. G1 has the batches XA1 (more in stock, listed
// first) and XB2, and the goods XB2 exists: a scanned "XB2" that loses a key
// ends as XA1 on the line, or as a goods the books do not know.
class TestKeysAtScannerSpeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postedBeforeTheFirstIsHandled_data();
    void postedBeforeTheFirstIsHandled();
    void typedOnAnXServer_data();
    void typedOnAnXServer();
};

namespace {

enum class Place { BatchCell, CodeCell, Strip, PickerSearch };

// "\r" in a row's keys stands for Return.
void addRows(bool clerkKeysToo)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("keys");
    const auto row = [](const char* name, const char* kind, Place place, const char* keys) {
        QTest::newRow(name) << QString::fromLatin1(kind) << int(place) << QString::fromLatin1(keys);
    };
    // The sale and the purchase return take their batch from the picker only: the first
    // key opens it and searches with it.
    row("sale batch cell", "sales delivery", Place::BatchCell, "XB2\r");
    if (clerkKeysToo)
        row("sale batch cell, chosen and committed at once", "sales delivery", Place::BatchCell, "XB2\r\r\r");
    row("purchase return batch cell", "purchase return", Place::BatchCell, "XB2\r");
    row("receipt batch cell", "purchase receipt", Place::BatchCell, "XB2\r");
    row("stocktaking batch cell", "stocktaking", Place::BatchCell, "XB2\r");
    row("goods-code cell", "sales delivery", Place::CodeCell, "XB2\r");
    row("quick-entry strip", "sales delivery", Place::Strip, "XB2\r");
    row("picker search box", "sales delivery", Place::PickerSearch, "XB2\r");
}

std::unique_ptr<StockDocForm> openKind(App& app, const QString& kind)
{
    std::unique_ptr<StockDocForm> w;
    if (kind == QLatin1String("purchase receipt"))
        w = std::make_unique<PurchaseReceiptWindow>(app);
    else if (kind == QLatin1String("sales delivery"))
        w = std::make_unique<D1>(app, false);
    else if (kind == QLatin1String("purchase return"))
        w = std::make_unique<B3>(app, false);
    else
        w = std::make_unique<C2>(app);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// Types `keys` into `target`, which has the focus.
using Typist = std::function<void(QWidget* target, const QString& keys)>;

// Every key is queued to the widget before the first is handled.
void postKeys(QWidget* target, const QString& keys)
{
    for (const QChar c : keys) {
        const bool enter = c == QLatin1Char('\r');
        const int key = enter ? int(Qt::Key_Return) : c.toUpper().unicode();
        const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(target, new QKeyEvent(type, key, mods, QString(c)));
    }
}

// The X server's keyboard types the keys, 10 ms apart, while the program runs on.
void typeOnX(QWidget*, const QString& keys)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("10")};
    for (const QChar c : keys)
        args << (c == QLatin1Char('\r') ? QStringLiteral("Return") : QString(c));
    QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), args));
}

// A new document of `kind` gets `keys` at `place`; a picker the keys leave open gets the
// clerk's Enter in its list (it chooses the value listed first), and the cell editor the
// clerk's Enter that commits the choice. The line then holds XB2.
void scanXB2(const QString& kind, Place place, const QString& keys, const Typist& type)
{
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    set.app().HpsxName = QStringLiteral("批号");
    receiveStock(set, QStringLiteral("RK0"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QStringLiteral("XA1")}, {QStringLiteral("G1"), 3, 2, QStringLiteral("XB2")}});
    AddGoods(set.db(), {QStringLiteral("XB2"), QStringLiteral("垫圈")});
    MessageScript msgs;
    auto w = openKind(set.app(), kind);
    w->resize(1000, 600);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    trigger(w.get(), "Menu_Add");
    LineEditor& lines = w->lines();
    QLineEdit* editor = lines.TxtEnter();
    const bool batch = place == Place::BatchCell || place == Place::PickerSearch;
    if (batch)
        stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
    if (place != Place::Strip)
        lines.editAt(1, batch ? LineRole::Attribute : LineRole::Code);
    QWidget* target = place == Place::Strip ? lines.stripCode() : editor;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    QString search;
    bool chosen = false;
    WhenModal(
        [&](QWidget* picker) {
            // A picker the keys left wrong is not left open for ever.
            const auto closeOnFailure = qScopeGuard([picker] {
                if (QTest::currentTestFailed())
                    picker->close();
            });
            auto* box = control<QLineEdit>(picker, "Txt");
            Grid* list = control<Grid>(picker, "GD");
            // Typed as the picker shows, before it has the keyboard.
            if (place == Place::PickerSearch)
                type(box, keys);
            // Enter in the search box searched and handed on to the list.
            QTRY_VERIFY(list->hasFocus());
            search = box->text();
            chosen = true;
            type(list, QStringLiteral("\r"));
        },
        10000);
    if (place == Place::PickerSearch)
        QTest::mousePress(control<QPushButton>(w.get(), "CmdSX"), Qt::LeftButton);
    else
        type(target, keys);

    const LineRole role = batch ? LineRole::Attribute : LineRole::Code;
    QTRY_VERIFY_WITH_TIMEOUT(chosen || lines.cell(1, role) == QLatin1String("XB2"), 10000);
    if (chosen) {
        QCOMPARE(search, QStringLiteral("XB2"));
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("XB2"));
        type(editor, QStringLiteral("\r"));
    }
    QTRY_COMPARE(lines.cell(1, role), QStringLiteral("XB2"));
    if (batch)
        QCOMPARE(lines.cell(1, LineRole::Code), QStringLiteral("G1"));
    QCOMPARE(msgs.count(), 0);
}

}  // namespace

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled_data()
{
    addRows(true);
}

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled()
{
    QFETCH(QString, kind);
    QFETCH(int, place);
    QFETCH(QString, keys);
    scanXB2(kind, Place(place), keys, postKeys);
}

void TestKeysAtScannerSpeed::typedOnAnXServer_data()
{
    addRows(false);
}

// The same keys from an X server's keyboard, 10 ms apart: a window there has the keyboard
// only once the server moved it there.
void TestKeysAtScannerSpeed::typedOnAnXServer()
{
    QFETCH(QString, kind);
    QFETCH(int, place);
    QFETCH(QString, keys);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        scanXB2(kind, Place(place), keys, typeOnX);
        return;
    }
    // Elsewhere the row runs again in a child of this test, on an X server of its own.
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is not installed: scripts/install-deps installs it");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child ends within two minutes whatever happens, so xvfb-run stops its server.
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                          QStringLiteral("timeout"), QStringLiteral("-k"), QStringLiteral("5"), QStringLiteral("120"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("TestKeysAtScannerSpeed"),
                          QStringLiteral("typedOnAnXServer:") + QString::fromUtf8(QTest::currentDataTag())});
    QVERIFY(child.waitForFinished(180000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TestKeysAtScannerSpeed::typedOnAnXServer("), output.constData());
}

VX_REGISTER_TEST(TestKeysAtScannerSpeed)
#include "tst_keysatscannerspeed.moc"
