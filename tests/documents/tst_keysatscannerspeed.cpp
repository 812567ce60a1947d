#include "core/App.h"
#include "documents/StockDocTestSupport.h"
#include "documents/common/LineEditor.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/stocktaking/C2.h"
#include "documents/stocktaking/StocktakingPolicy.h"
#include "documents/supplierreturn/B3.h"
#include "platform/Grid.h"
#include "platform/WindowKeyboard.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"
#include "widgets/KeyHandOver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

// Keys typed as a barcode scanner types them, faster than a picker opens or closes: every
// key reaches the line, in order. G1 has the batches XA1 (more in stock, listed first) and
// XB2, and the goods XB2 exists: a scanned "XB2" that loses a key ends as XA1 on the line,
// or as a goods the books do not know. The clerk's quantity "2.5", typed as fast right
// after a picker closed, reaches the line's quantity: a lost key leaves the line at its
// first quantity, or at 25 where the "." was lost, which a clerk can save unnoticed. Codes
// scanned one after another into the quick-entry strip each make their own line: the
// second replaces the first in the code box, never joins it.
//
// On an X server a check waits for the typing program to end, for one round trip to the
// server and for the keys' hand-over to be idle (a few seconds at most), then compares once
// and says what went wrong: a lost key fails the row at once.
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
    void typedAfterALateActivationOnAnXServer_data();
    void typedAfterALateActivationOnAnXServer();
    void manyBursts_data();
    void manyBursts();
};

namespace {

// How long the keys of a burst may still be handled after the last of them was typed: a few
// seconds, however busy the machine.
constexpr int SettleMs = 10000;

// Where the keys go: straight into a cell or the strip, or into a picker opened over one
// (by the attribute picker button, by Ctrl+F in the code cell, by the strip's "?").
enum class Place { BatchCell, CodeCell, Strip, BatchPicker, CodePicker, StripPicker };

// When a window manager gives the opener's window the keyboard while a picker stands, acting
// late on an activation asked for before (the window's own, after a picker before): never,
// as the picker shows, or once the picker has the keyboard.
enum class LateActivation { None, AsThePickerShows, OnceThePickerHasTheKeyboard };

bool isPicker(Place place)
{
    return place == Place::BatchPicker || place == Place::CodePicker || place == Place::StripPicker;
}

// One burst of keys and the lines it must leave. "\r" in keys stands for Return, "^f" for
// Ctrl+F. A line is "code|batch|quantity". A burst without lines must leave what the same keys
// typed slowly leave: the lines, the messages, the cell editor's place and text, and the focus.
struct Burst {
    QString kind;
    Place place = Place::CodeCell;
    QString before;  // typed at the place (where a picker opens, before it)
    QString search;  // typed into the picker's search box as it shows
    QString after;   // typed once the picker lists: its Enter chooses, the keys after it go on in the window
    QStringList lines;
    bool attribute = true;  // the books keep the attribute 批号
};

}  // namespace

Q_DECLARE_METATYPE(Burst)
Q_DECLARE_METATYPE(LateActivation)

namespace {

Burst burst(const char* kind, Place place, const char* before, const char* search, const char* after,
            const QStringList& lines, bool attribute = true)
{
    return Burst{QString::fromLatin1(kind), place, QString::fromLatin1(before), QString::fromLatin1(search),
                 QString::fromLatin1(after), lines, attribute};
}

QString line(const char* code, const char* batch, const char* qty)
{
    return QString::fromLatin1(code) + QLatin1Char('|') + QString::fromLatin1(batch) + QLatin1Char('|') +
           QString::fromUtf8(qty);
}

// Every kind with a quick-entry strip.
const char* const StripKinds[] = {"purchase receipt", "sales delivery", "department issue",
                                  "purchase return",  "customer return", "stocktaking"};

// The strip in books with the attribute: a line added from it opens the cell editor on its
// attribute cell, and the keys typed meanwhile go on there. The code, then a batch; two codes
// one after the other. Each leaves what the same keys typed slowly leave. `delayColumn`: the
// rows have the column "delayMs" too (-1: the run gives the delays).
void addAttributeStripRows(bool delayColumn)
{
    for (const char* kind : StripKinds)
        for (const auto& [road, keys] : {std::pair{"strip code then batch", "G1\rB003\r"},
                                         std::pair{"strip two codes with the attribute", "G1\rG2\r"}}) {
            QTestData& row = QTest::addRow("%s %s", kind, road) << burst(kind, Place::Strip, keys, "", "", {});
            if (delayColumn)
                row << -1;
        }
}

// `pickersOnly`: the rows where a picker opens.
void addRows(bool pickersOnly)
{
    QTest::addColumn<Burst>("burst");
    const QStringList xb2Batch{line("G1", "XB2", "2.5 个")};
    const QStringList xb2Goods{line("XB2", "", "2.5 个")};
    if (!pickersOnly) {
        // Cells that take typing: the batch, then Enter to the quantity.
        QTest::newRow("receipt batch cell") << burst("purchase receipt", Place::BatchCell, "XB2\r2.5\r", "", "", xb2Batch);
        QTest::newRow("stocktaking batch cell") << burst("stocktaking", Place::BatchCell, "XB2\r2.5\r", "", "", xb2Batch);
        // The code, then Enter through the batch, which a sale takes from the picker only, to the quantity.
        QTest::newRow("goods-code cell") << burst("sales delivery", Place::CodeCell, "XB2\r\r2.5\r", "", "", xb2Goods);
        QTest::newRow("quick-entry strip")
            << burst("sales delivery", Place::Strip, "XB2\r", "", "", {line("XB2", "", "1 个")});
        // Codes scanned one after another into the strip: each its own line.
        for (const char* kind : {"sales delivery", "customer return", "purchase receipt", "department issue"})
            QTest::addRow("strip codes back to back, %s", kind)
                << burst(kind, Place::Strip, "G1\rG2\r", "", "", {line("G1", "", "1 个"), line("G2", "", "1 个")}, false);
        addAttributeStripRows(false);
    }
    // The batch scanned into the picker, chosen with Enter, committed with the next, and the
    // quantity typed in the cell that Enter moved to.
    QTest::newRow("receipt batch picker") << burst("purchase receipt", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", xb2Batch);
    QTest::newRow("sale batch picker") << burst("sales delivery", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", xb2Batch);
    QTest::newRow("purchase return batch picker")
        << burst("purchase return", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", xb2Batch);
    // Ctrl+F opens the goods picker on the code typed so far.
    QTest::newRow("goods picker by Ctrl+F") << burst("sales delivery", Place::CodePicker, "XB2^f", "", "\r\r\r2.5\r", xb2Goods);
    // The strip's picker moves the cursor on to the quantity, whose Enter adds the line.
    QTest::newRow("strip's goods picker") << burst("sales delivery", Place::StripPicker, "XB2", "", "\r2.5\r", xb2Goods);
    QTest::newRow("receipt strip's goods picker")
        << burst("purchase receipt", Place::StripPicker, "XB2", "", "\r2.5\r", xb2Goods);
    QTest::newRow("purchase return strip's goods picker")
        << burst("purchase return", Place::StripPicker, "XB2", "", "\r2.5\r", xb2Goods);
}

// One key of a burst's keys: "\r" Return, "^x" the letter with Ctrl.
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

// Records the boxes of `window` other than `expected` that a key press reaches, and where
// each key press ended, for a failure to name: "TxtEnter 'XB2', QueryGoods/GD '⏎'".
class StrayKeys : public QObject {
public:
    StrayKeys(QWidget* window, QList<QWidget*> expected) : m_window(window), m_expected(std::move(expected))
    {
        qApp->installEventFilter(this);
    }
    ~StrayKeys() override { qApp->removeEventFilter(this); }
    QStringList boxes;

    QString trace() const { return m_trace.join(QStringLiteral(", ")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && m_window->isAncestorOf(box) && !m_expected.contains(box))
            boxes << box->objectName();
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = widget ? widget->window()->focusWidget() : nullptr;
        // A key its receiver did not take goes on to the receiver's parents: noted once.
        if (!widget || (focus && focus != widget && widget->isAncestorOf(focus)))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QString text = key->key() == Qt::Key_Return ? QStringLiteral("⏎")
                       : key->modifiers() & Qt::ControlModifier
                           ? QStringLiteral("^") + QChar(key->key()).toLower()
                           : key->text();
        // A key a hand-over held and sent on is marked.
        if (!event->spontaneous())
            text += QStringLiteral("°");
        const QString where = (widget->window() != m_window ? widget->window()->objectName() + QLatin1Char('/')
                                                             : QString()) +
                              widget->objectName();
        if (where == m_lastWhere && !m_trace.isEmpty()) {
            m_trace.last().insert(m_trace.last().size() - 1, text);
        } else {
            m_trace << where + QStringLiteral(" '") + text + QLatin1Char('\'');
            m_lastWhere = where;
        }
        return false;
    }

private:
    QWidget* m_window;
    QList<QWidget*> m_expected;
    QStringList m_trace;
    QString m_lastWhere;
};

// The keyboard of a burst: keys posted to a widget (every one queued before the first is
// handled), or typed on the X server by a typing program `delayMs` apart while the program
// runs on, or typed slowly: each key to the widget that has the focus, once the one before
// is wholly handled. It knows when every key it was given has left the keyboard.
class Keyboard {
public:
    explicit Keyboard(int delayMs = -1) : m_delayMs(delayMs) {}
    static Keyboard slow()
    {
        Keyboard keyboard;
        keyboard.m_slow = true;
        return keyboard;
    }
    // Keys typed on the X server `delayMs` apart, each typing whole before the program handles
    // the next of its events; a window manager gives the opener's window the keyboard `when`,
    // just before the keys into the picker are typed.
    static Keyboard afterALateActivation(int delayMs, LateActivation when)
    {
        Keyboard keyboard(delayMs);
        keyboard.m_late = when;
        return keyboard;
    }

    bool onX() const { return m_delayMs >= 0; }
    bool isSlow() const { return m_slow; }
    LateActivation lateActivation() const { return m_late; }

    void type(QWidget* target, const QString& keys)
    {
        ++m_typed;
        if (keys.isEmpty())
            return;
        if (m_slow) {
            for (const Key& k : keysOf(keys))
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QWidget* focus = QApplication::focusWidget();
                    QKeyEvent key(type, k.key, k.mods, k.text);
                    QCoreApplication::sendEvent(focus ? focus : target, &key);
                    QCoreApplication::processEvents();
                    if (!QTest::qWaitFor([] { return !KeysStillOnTheirWay(); }, SettleMs))
                        ++m_unhandled;
                }
            return;
        }
        if (!onX()) {
            for (const Key& k : keysOf(keys))
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(target, new QKeyEvent(type, k.key, k.mods, k.text));
            return;
        }
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(m_delayMs)};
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
        auto typist = std::make_unique<QProcess>();
        typist->start(QStringLiteral("xdotool"), args);
        // Waiting for a process runs no event loop.
        if (m_late != LateActivation::None && !typist->waitForFinished(TestWaitMs()))
            qWarning("the typing program did not end in time");
        m_typists.push_back(std::move(typist));
    }

    // How many times type() was called.
    int typed() const { return m_typed; }

    // Typed slowly: the keys (presses and releases) still on their way when the next came.
    int unhandled() const { return m_unhandled; }

    // Every key given has been typed: the typing programs have ended.
    bool idle() const
    {
        for (const auto& typist : m_typists)
            if (typist->state() != QProcess::NotRunning)
                return false;
        return true;
    }

    // Waits until every key typed so far is handled: the typing programs ended, one round trip
    // to the X server brought the keys they typed into the program's queue, and no key waits
    // in a hand-over (bounded by a few seconds; true when all is handled in time).
    bool settle() const
    {
        if (!QTest::qWaitFor([this] { return idle(); }, TestWaitMs()))
            return false;
        SyncWithWindowSystem();
        return QTest::qWaitFor([] { return !KeysStillOnTheirWay(); }, SettleMs);
    }

private:
    int m_delayMs;
    bool m_slow = false;
    LateActivation m_late = LateActivation::None;
    int m_typed = 0;
    int m_unhandled = 0;
    std::vector<std::unique_ptr<QProcess>> m_typists;
};

// The books and the document windows of a run of bursts.
struct Desk {
    FreshAccountSet set;
    std::unique_ptr<QMdiArea> area;  // the main window's area the document windows stand in
};

void prepareDesk(Desk& desk, bool attribute, bool inArea)
{
    prepareDocBooks(desk.set, DocSide::Customer, false);
    desk.set.app().HpsxName = QStringLiteral("批号");
    receiveStock(desk.set, QStringLiteral("RK0"), QDate::currentDate().addDays(-1),
                 {{QStringLiteral("G1"), 5, 2, QStringLiteral("XA1")}, {QStringLiteral("G1"), 3, 2, QStringLiteral("XB2")}});
    AddGoods(desk.set.db(), {QStringLiteral("XB2"), QStringLiteral("垫圈")});
    if (!attribute)
        desk.set.app().HpsxName.clear();
    if (inArea) {
        desk.area = std::make_unique<QMdiArea>();
        desk.area->resize(1100, 700);
        desk.area->show();
    }
}

// The lines a window holds as "code|attribute|quantity", the empty last row left out.
QStringList heldLines(StockDocForm& w, const QString& kind)
{
    LineEditor& lines = w.lines();
    const int qtyCol = lines.col(kind == QLatin1String("stocktaking") ? CountedRole : LineRole::Quantity);
    QStringList held;
    for (int r = 1; r < lines.GdMx()->rows(); ++r) {
        const QString code = lines.cell(r, LineRole::Code);
        if (code.trimmed().isEmpty() && r == lines.GdMx()->rows() - 1)
            break;
        held << code + QLatin1Char('|') + lines.cell(r, LineRole::Attribute) + QLatin1Char('|') +
                    lines.GdMx()->textMatrix(r, qtyCol);
    }
    return held;
}

// What a burst left, to compare with what the same keys typed slowly left: the lines, the
// messages said, where the cell editor stands and what it holds, and the focus.
QString outcome(StockDocForm& w, const QString& kind, const MessageScript& msgs)
{
    LineEditor& lines = w.lines();
    const QStringList held = heldLines(w, kind);
    QStringList said;
    for (const RecordedMessage& m : msgs.recorded())
        said << m.text;
    QLineEdit* editor = lines.TxtEnter();
    QWidget* focus = QApplication::focusWidget();
    return QStringLiteral("lines [%1], messages [%2], cell editor %3, focus %4")
        .arg(held.join(QStringLiteral("; ")), said.join(QStringLiteral("; ")),
             editor->isHidden() ? QStringLiteral("closed")
                                : QStringLiteral("on row %1, column %2, holding '%3'")
                                      .arg(lines.GdMx()->row())
                                      .arg(lines.GdMx()->col())
                                      .arg(editor->text()),
             focus ? focus->objectName() : QStringLiteral("none"));
}

// What the window shows after a burst, for a failure to name what was lost.
QString shown(StockDocForm& w, const QString& kind, const QStringList& expected, const QString& typed,
              const StrayKeys& stray, const QString& notes)
{
    LineEditor& lines = w.lines();
    QStringList parts;
    const QStringList held = heldLines(w, kind);
    parts << QStringLiteral("typed '%1'").arg(QString(typed).replace(QLatin1Char('\r'), QStringLiteral("⏎")));
    parts << QStringLiteral("lines [%1], expected [%2]").arg(held.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));
    QLineEdit* editor = lines.TxtEnter();
    const QString editorText = editor->text();
    if (!editor->isHidden())
        parts << QStringLiteral("the cell editor is open on row %1, column %2, holding '%3'")
                     .arg(lines.GdMx()->row())
                     .arg(lines.GdMx()->col())
                     .arg(editorText);
    parts << QStringLiteral("strip: code '%1', quantity '%2'")
                 .arg(lines.stripCode()->text(), w.findChild<QLineEdit*>(QStringLiteral("TxtSL"))->text());
    QWidget* focus = QApplication::focusWidget();
    parts << QStringLiteral("focus: %1").arg(focus ? focus->objectName() : QStringLiteral("none"));
    parts << (KeysStillOnTheirWay() ? QStringLiteral("keys still waiting") : QStringLiteral("nothing waiting"));
    if (!stray.boxes.isEmpty())
        parts << QStringLiteral("keys reached %1").arg(stray.boxes.join(QStringLiteral(", ")));
    parts << QStringLiteral("key presses reached: %1").arg(stray.trace());
    if (!notes.isEmpty())
        parts << notes;
    // The plainest reading of the commonest faults.
    const QString lastQty = expected.isEmpty() ? QString() : expected.last().section(QLatin1Char('|'), 2);
    if (!editor->isHidden() && !lastQty.isEmpty() && editorText == lastQty.section(QLatin1Char(' '), 0, 0))
        parts << QStringLiteral("the last Return was lost");
    return parts.join(QStringLiteral("; "));
}

// One burst into a new document of its kind, at its place, typed by `keyboard`; answers what
// went wrong, empty when the lines hold what the burst typed. `afterChoiceToWindow` (posted
// keys only): only the Enter that chooses goes to the picker's list, and the keys after it to
// the window's focus widget, as the window system sends them there once the window has the
// keyboard again while the picker's close is still queued. A burst without lines compares
// what it left with `slowly`, what the keys typed slowly left; `left` receives what it left.
QString scan(Desk& desk, const Burst& b, Keyboard& keyboard, bool afterChoiceToWindow = false,
             const QString& slowly = QString(), QString* left = nullptr)
{
    QString failure;
    [&] {
        MessageScript msgs;
        msgs.allowAny();
        auto w = openDocKind(desk.set.app(), b.kind);
        QWidget* window = w.get();
        QMdiSubWindow* sub = nullptr;
        if (desk.area) {
            sub = desk.area->addSubWindow(w.get());
            sub->resize(1000, 600);
            window = desk.area.get();
        } else {
            w->resize(1000, 600);
        }
        const auto closeSub = qScopeGuard([&] {
            if (sub) {
                desk.area->removeSubWindow(w.get());
                delete sub;
            }
        });
        window->show();
        w->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window, TestWaitMs()));
        // Qt may count a window active before the X server gives it the keyboard.
        QVERIFY(QTest::qWaitFor([window] { return WindowHasKeyboard(window->windowHandle()); }, TestWaitMs()));
        trigger(w.get(), "Menu_Add");
        LineEditor& lines = w->lines();
        const Place at = b.place;
        const bool batch = at == Place::BatchCell || at == Place::BatchPicker;
        const bool strip = at == Place::Strip || at == Place::StripPicker;
        if (batch)
            stripLine(*w, QStringLiteral("G1"), QStringLiteral("1"));
        if (!strip)
            lines.editAt(1, batch ? LineRole::Attribute : LineRole::Code);
        QWidget* target = strip ? static_cast<QWidget*>(lines.stripCode()) : lines.TxtEnter();
        target->setFocus();
        QVERIFY(QTest::qWaitFor([target] { return target->hasFocus(); }, TestWaitMs()));

        // No key reaches another box of the window.
        StrayKeys stray(w.get(),
                        {lines.TxtEnter(), lines.stripCode(), w->findChild<QLineEdit*>(QStringLiteral("TxtSL"))});
        QString notes;
        QString listedFirst;
        const bool onX = keyboard.onX();
        const LateActivation late = keyboard.lateActivation();
        // On X, Ctrl+F's picker gets its keys typed with those before it, unless they wait for
        // the late activation.
        const int typings = isPicker(at) && (at != Place::CodePicker || late != LateActivation::None) ? 2 : 1;
        // The watcher goes with the burst: a picker that never opened leaves none for the next.
        QPointer<QTimer> pickerWatch;
        const auto disarm = qScopeGuard([&pickerWatch] { delete pickerWatch.data(); });
        if (isPicker(at)) {
            pickerWatch = WhenBlocking([] { return QApplication::activeModalWidget(); }, [&](QWidget* picker) {
                auto* box = control<QLineEdit>(picker, at == Place::BatchPicker ? "Txt" : "Txt0");
                Grid* list = control<Grid>(picker, "GD");
                // On X the keyboard types on from here without waiting for the list.
                if (onX) {
                    // The keys are typed whatever comes of the wait: the burst then fails, and the
                    // picker they leave open is closed.
                    if (late == LateActivation::OnceThePickerHasTheKeyboard &&
                        !QTest::qWaitFor(
                            [picker] {
                                QWindow* shown = picker->windowHandle();
                                return WindowHasKeyboard(shown) && QGuiApplication::focusWindow() == shown;
                            },
                            TestWaitMs()))
                        notes += QStringLiteral("the picker never had the keyboard; ");
                    if (late != LateActivation::None)
                        KeyboardMovedByAnotherClient(window->windowHandle());
                    if (typings == 2)
                        keyboard.type(box, at == Place::CodePicker ? b.after : b.search + b.after);
                    return;
                }
                keyboard.type(box, b.search);
                QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus() && !list->textMatrix(1, 0).isEmpty(), TestWaitMs());
                listedFirst = list->textMatrix(1, 0);
                if (!afterChoiceToWindow) {
                    keyboard.type(list, b.after);
                    return;
                }
                QWidget* windowFocus = w->focusWidget();
                QVERIFY(windowFocus);
                keyboard.type(list, b.after.left(1));
                keyboard.type(windowFocus, b.after.mid(1));
            });
        }
        // A window the keys left open (a picker, a message) is noted and closed once the keys
        // are all handled: the check below then fails at once and names it.
        QTimer leftOpen;
        QDeadlineTimer quiet;
        bool quietSeen = false;
        QObject::connect(&leftOpen, &QTimer::timeout, [&] {
            QWidget* open = QApplication::activeModalWidget();
            if (!open || !keyboard.idle() || keyboard.typed() < typings) {
                quietSeen = false;
                return;
            }
            if (!quietSeen) {
                SyncWithWindowSystem();
                quietSeen = true;
                quiet = QDeadlineTimer(SettleMs);
                return;
            }
            if (KeysStillOnTheirWay() && !quiet.hasExpired())
                return;
            notes += QStringLiteral("%1 was left open").arg(open->objectName());
            if (auto* search = open->findChild<QLineEdit*>(QStringLiteral("Txt0")))
                notes += QStringLiteral(" searching '%1'").arg(search->text());
            else if (auto* batchSearch = open->findChild<QLineEdit*>(QStringLiteral("Txt")))
                notes += QStringLiteral(" searching '%1'").arg(batchSearch->text());
            open->close();
            quietSeen = false;
        });
        leftOpen.start(20);
        // Keys at the place; on X those of Ctrl+F's picker follow at once, unless they wait for
        // a late activation.
        keyboard.type(target, onX && at == Place::CodePicker && typings == 1 ? b.before + b.after : b.before);
        if (at == Place::StripPicker) {
            const auto stripHolds = [&] { return lines.stripCode()->text() == QLatin1String("XB2"); };
            if (onX)
                QVERIFY(keyboard.settle());
            if (onX ? !stripHolds() : !QTest::qWaitFor(stripHolds, SettleMs)) {
                failure = QStringLiteral("the strip's code box holds '%1' before its picker opens").arg(lines.stripCode()->text());
                return;
            }
            QTest::mouseClick(control<QPushButton>(w.get(), "CmdQry"), Qt::LeftButton);
        } else if (at == Place::BatchPicker) {
            QTest::mousePress(control<QPushButton>(w.get(), "CmdSX"), Qt::LeftButton);
        }

        const int qtyCol = lines.col(b.kind == QLatin1String("stocktaking") ? CountedRole : LineRole::Quantity);
        const auto held = [&] {
            QStringList out;
            for (int r = 1; r <= b.lines.size() && r < lines.GdMx()->rows(); ++r)
                out << lines.cell(r, LineRole::Code) + QLatin1Char('|') + lines.cell(r, LineRole::Attribute) +
                           QLatin1Char('|') + lines.GdMx()->textMatrix(r, qtyCol);
            return out;
        };
        QString problems;
        if (onX) {
            // Every key typed, the picker's too, before the lines are read once.
            if (!QTest::qWaitFor(
                    [&] { return keyboard.idle() && keyboard.typed() >= typings; },
                    SettleMs + 200 * (b.before.size() + b.search.size() + b.after.size())))
                notes += QStringLiteral("the picker never opened; ");
            QVERIFY(keyboard.settle());
        } else if (keyboard.isSlow()) {
            // Each key was handled before the next was typed, or the burst says which were not.
            if (keyboard.unhandled() > 0)
                problems += QStringLiteral("typed slowly, %1 key events were not handled within %2 ms each; ")
                                .arg(keyboard.unhandled())
                                .arg(SettleMs);
        } else if (b.lines.isEmpty()) {
            if (!QTest::qWaitFor([&] { return outcome(*w, b.kind, msgs) == slowly && !KeysStillOnTheirWay(); },
                                 SettleMs))
                problems += QStringLiteral("the keys were not all handled within %1 ms; ").arg(SettleMs);
        } else {
            // Posted keys are handled as the event loop turns.
            if (!QTest::qWaitFor([&] { return held() == b.lines && !KeysStillOnTheirWay(); }, SettleMs))
                problems += QStringLiteral("the lines were not all there within %1 ms; ").arg(SettleMs);
        }
        const bool allClosed = QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, SettleMs);
        leftOpen.stop();
        if (isPicker(at) && !onX && listedFirst != QLatin1String("XB2"))
            problems += QStringLiteral("the picker listed '%1' first; ").arg(listedFirst);
        if (b.lines.isEmpty()) {
            const QString now = outcome(*w, b.kind, msgs);
            if (left)
                *left = now;
            if (!keyboard.isSlow() && now != slowly)
                problems += QStringLiteral("typed slowly: %1; now: %2; ").arg(slowly, now);
        } else if (msgs.count() > 0) {
            problems += QStringLiteral("a message said '%1'; ").arg(msgs.last().text);
        }
        if (QWidget* open = QApplication::activeModalWidget()) {
            problems += QStringLiteral("%1 stays open; ").arg(open->objectName());
            open->close();
        } else if (!allClosed) {
            problems += QStringLiteral("a window was still open after %1 ms; ").arg(SettleMs);
        }
        if ((!b.lines.isEmpty() && held() != b.lines) || !problems.isEmpty() || !stray.boxes.isEmpty())
            failure = problems + shown(*w, b.kind, b.lines, b.before + b.search + b.after, stray, notes);
    }();
    if (failure.isEmpty() && QTest::currentTestFailed())
        failure = QStringLiteral("the burst could not be run");
    return failure;
}

// What a burst without lines leaves typed slowly, into `slowly`; nothing for a burst with lines.
bool typedSlowly(Desk& desk, const Burst& b, QString& slowly)
{
    if (!b.lines.isEmpty())
        return true;
    Keyboard keyboard = Keyboard::slow();
    const QString failure = scan(desk, b, keyboard, false, QString(), &slowly);
    if (!failure.isEmpty())
        qWarning("typed slowly: %s", qPrintable(failure));
    return failure.isEmpty() && !slowly.isEmpty();
}

// A row's burst into a new desk of its own, typed by `keyboard`.
void scanRow(Keyboard& keyboard, bool afterChoiceToWindow = false, bool inArea = false)
{
    QFETCH(Burst, burst);
    Desk desk;
    prepareDesk(desk, burst.attribute, inArea);
    QString slowly;
    QVERIFY(typedSlowly(desk, burst, slowly));
    const QString failure = scan(desk, burst, keyboard, afterChoiceToWindow, slowly);
    // Qt Test cuts a long message short: the whole of it goes to the log first.
    if (!failure.isEmpty())
        qInfo("the burst left: %s", qPrintable(failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

}  // namespace

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled_data()
{
    addRows(false);
}

void TestKeysAtScannerSpeed::postedBeforeTheFirstIsHandled()
{
    Keyboard posted;
    scanRow(posted);
}

// Keys after the choice that wait for the window's focus widget while the picker closes:
// they reach the box the window's focus goes to after the picker, in order.
void TestKeysAtScannerSpeed::postedToTheWindowAsThePickerCloses_data()
{
    addRows(true);
}

void TestKeysAtScannerSpeed::postedToTheWindowAsThePickerCloses()
{
    Keyboard posted;
    scanRow(posted, true);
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
            Keyboard typed(delayMs);
            scanRow(typed);
            if (QTest::currentTestFailed())
                return;
        }
        return;
    }
    // Elsewhere the row runs again in a child of this test, on an X server of its own.
    RunOnXServer("TestKeysAtScannerSpeed", {QStringLiteral("xdotool")});
}

namespace {

// The roads of the keys after a picker, in the windows that issue from stock, and the codes
// scanned back to back into the strip.
void addRoads(bool withDelays)
{
    QTest::addColumn<Burst>("burst");
    QTest::addColumn<int>("delayMs");
    const QList<int> delays = withDelays ? QList<int>{0, 5, 10} : QList<int>{-1};
    for (const char* kind : {"sales delivery", "department issue", "purchase return"})
        for (const int delayMs : delays) {
            const QByteArray at = withDelays ? QByteArray(" ") + QByteArray::number(delayMs) + " ms" : QByteArray();
            QTest::addRow("%s batch picker%s", kind, at.constData())
                << burst(kind, Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", {line("G1", "XB2", "2.5 个")}) << delayMs;
            QTest::addRow("%s goods picker by Ctrl+F%s", kind, at.constData())
                << burst(kind, Place::CodePicker, "XB2^f", "", "\r\r\r2.5\r", {line("XB2", "", "2.5 个")}) << delayMs;
            QTest::addRow("%s strip's goods picker%s", kind, at.constData())
                << burst(kind, Place::StripPicker, "XB2", "", "\r2.5\r", {line("XB2", "", "2.5 个")}) << delayMs;
            QTest::addRow("%s strip codes back to back%s", kind, at.constData())
                << burst(kind, Place::Strip, "G1\rG2\r", "", "", {line("G1", "", "1 个"), line("G2", "", "1 个")}, false)
                << delayMs;
        }
    if (!withDelays)
        addAttributeStripRows(true);
}

}  // namespace

// After each picker the clerk's keys go on at once, in the windows that issue from stock:
// the batch picker from its button, the goods picker from the code cell (Ctrl+F) and from
// the strip; and codes scanned one after another into the strip.
void TestKeysAtScannerSpeed::typedAfterAPickerOnAnXServer_data()
{
    addRoads(true);
}

// The row's keys, its delay apart, five times, in the main window's area, with a window
// manager and without one.
void TestKeysAtScannerSpeed::typedAfterAPickerOnAnXServer()
{
    if (!OnXServer()) {
        RunOnXServer("TestKeysAtScannerSpeed", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QFETCH(Burst, burst);
    QFETCH(int, delayMs);
    Desk desk;
    prepareDesk(desk, burst.attribute, true);
    for (int trial = 1; trial <= 5; ++trial) {
        Keyboard typed(delayMs);
        const QString failure = scan(desk, burst, typed);
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(failure)));
    }
}

void TestKeysAtScannerSpeed::typedAfterALateActivationOnAnXServer_data()
{
    QTest::addColumn<Burst>("burst");
    QTest::addColumn<LateActivation>("when");
    const QStringList xb2Batch{line("G1", "XB2", "2.5 个")};
    const QStringList xb2Goods{line("XB2", "", "2.5 个")};
    for (const auto& [moment, when] :
         {std::pair{"as the picker shows", LateActivation::AsThePickerShows},
          std::pair{"once the picker has the keyboard", LateActivation::OnceThePickerHasTheKeyboard}}) {
        QTest::addRow("batch picker, %s", moment)
            << burst("department issue", Place::BatchPicker, "", "XB2\r", "\r\r2.5\r", xb2Batch) << when;
        QTest::addRow("goods picker by Ctrl+F, %s", moment)
            << burst("department issue", Place::CodePicker, "XB2^f", "", "\r\r\r2.5\r", xb2Goods) << when;
        QTest::addRow("strip's goods picker, %s", moment)
            << burst("department issue", Place::StripPicker, "XB2", "", "\r2.5\r", xb2Goods) << when;
    }
}

// A window manager on a busy machine acts on an activation of the window asked for before a
// picker showed only once the picker stands, and gives the window the keyboard; the keys typed
// right after reach the window, which the picker blocks, before the program has seen the
// move. They go on to the picker all the same, in the order typed, and the keys after the
// choice to the window.
void TestKeysAtScannerSpeed::typedAfterALateActivationOnAnXServer()
{
    if (!OnXServer()) {
        RunOnXServer("TestKeysAtScannerSpeed", {QStringLiteral("xdotool")});
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QFETCH(Burst, burst);
    QFETCH(LateActivation, when);
    Desk desk;
    prepareDesk(desk, burst.attribute, true);
    Keyboard typed = Keyboard::afterALateActivation(5, when);
    const QString failure = scan(desk, burst, typed);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestKeysAtScannerSpeed::manyBursts_data()
{
    addRoads(false);
}

// Many bursts of one road on this run's X server, for bench/scanner-keys, which runs every
// road with a window manager and without one, on a quiet and on a busy machine:
// VX_KEY_BURSTS bursts at each delay of VX_KEY_DELAYS (milliseconds between keys, "0,5,10"
// unless given). Each burst that loses, joins or misplaces a key is named; the function
// fails when any did. Without VX_KEY_BURSTS, or off an X server, it does nothing.
void TestKeysAtScannerSpeed::manyBursts()
{
    const int bursts = qEnvironmentVariableIntValue("VX_KEY_BURSTS");
    if (bursts <= 0 || !OnXServer())
        QSKIP("run by bench/scanner-keys");
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    QFETCH(Burst, burst);
    QList<int> delays;
    for (const QString& d : qEnvironmentVariable("VX_KEY_DELAYS", QStringLiteral("0,5,10")).split(QLatin1Char(',')))
        delays << d.toInt();
    Desk desk;
    prepareDesk(desk, burst.attribute, true);
    QString slowly;
    QVERIFY(typedSlowly(desk, burst, slowly));
    if (!slowly.isEmpty())
        qInfo("typed slowly: %s", qPrintable(slowly));
    int failed = 0;
    for (const int delayMs : delays) {
        int failedHere = 0;
        for (int i = 1; i <= bursts; ++i) {
            Keyboard typed(delayMs);
            const QString failure = scan(desk, burst, typed, false, slowly);
            if (QTest::currentTestFailed())
                return;
            if (!failure.isEmpty()) {
                ++failedHere;
                qWarning("burst %d at %d ms: %s", i, delayMs, qPrintable(failure));
            }
        }
        qInfo("RESULT %s, %d ms, %s: %d bursts, %d failed", QTest::currentDataTag(), delayMs,
              manager ? "window manager" : "no window manager", bursts, failedHere);
        failed += failedHere;
    }
    QCOMPARE(failed, 0);
}

VX_REGISTER_TEST(TestKeysAtScannerSpeed)
#include "tst_keysatscannerspeed.moc"
