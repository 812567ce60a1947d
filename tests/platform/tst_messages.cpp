/*
 * Exercises the program's message and input boxes as the user meets them: how wide the title runs,
 * which window owns a message, where the box stands, how line ends are shown and how keys and the
 * close box answer. `msgBox` and `inputBox` block until their box is answered, so most tests
 * answer from outside. They arm a timer that finds the `QApplication` active modal widget, records
 * what it needs and then accepts or clicks. Other tests let `ShownBoxes` record each box shown
 * while it lives and answer it by button text or keys. `TwoChildren` gives the ownership and
 * placement tests two separate windows.
 */
#include "platform/Messages.h"
#include "support/ShownBoxes.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

// The real message box, as the user sees it.
class TestMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleIsNeverCut_data();
    void titleIsNeverCut();
    void messageBelongsToTheWindowOfItsCommand_data();
    void messageBelongsToTheWindowOfItsCommand();
    void boxStandsOverItsWindow_data();
    void boxStandsOverItsWindow();
    void lineEndsShowAsBreaks_data();
    void lineEndsShowAsBreaks();
    void labelShowsLineEndsAsBreaks();
    void keysAnswerAsThePlatformsBox_data();
    void keysAnswerAsThePlatformsBox();
};

namespace {

// A main window's MDI area with two children, A and B, each with a box to type in.
struct TwoChildren {
    // Builds the two children inside a 900×700 area and waits until the area is on screen. `A`
    // sits at the top left and `B` further down and to the right, so the windows do not overlap
    // and their centres are far apart.
    TwoChildren()
    {
        area.resize(900, 700);
        // Each element wraps a reference to `a` or `b`, so assigning through `child` fills the
        // member itself.
        for (QWidget*& child : {std::ref(a), std::ref(b)}) {
            child = new QWidget;
            auto* box = new QLineEdit(child);
            box->setObjectName(QStringLiteral("box"));
            // On the first pass `child` is `a`. On the second pass the new `b` never equals `a`,
            // so `B` gets the lower-right rectangle.
            area.addSubWindow(child)->setGeometry(child == a ? QRect(0, 0, 300, 200) : QRect(500, 400, 300, 200));
        }
        area.show();
        // A failed wait returns early from the constructor and marks the test failed. The test
        // itself goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&area, TestWaitMs()));
    }
    void focus(QWidget* child)
    {
        // After `addSubWindow` the child's parent is its `QMdiSubWindow`, which is what the area
        // activates.
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
        child->findChild<QLineEdit*>()->setFocus();
        // Focus changes arrive through the event loop, so the method waits until the application
        // reports the line edit as focused.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), child->findChild<QLineEdit*>(), TestWaitMs());
    }
    // The area owns the subwindows and the children in them. `a` and `b` only point at them.
    QMdiArea area;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
};

}  // namespace

void TestMessages::titleIsNeverCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // An empty title makes the box show the program title set in the test, which here is far
    // longer than the text.
    QTest::newRow("program title over a short text") << QStringLiteral("已保存！") << QString();
    QTest::newRow("long title") << QStringLiteral("好") << QStringLiteral("Vorlix仓库管理系统 -- 账套文件压缩与备份提示");
}

void TestMessages::titleIsNeverCut()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    SetProgramTitle(QStringLiteral("Vorlix仓库管理系统"));
    int width = 0;
    int needed = 0;
    // Fires while `msgBox` below is blocked in the box's own loop. If no message box is modal yet,
    // it leaves both values at zero.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The title is measured in the box's font made bold, which gives the room the caption may
        // need.
        QFont bold = box->font();
        bold.setBold(true);
        // The caption and the title bar's icon and buttons.
        needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
        width = box->width();
        box->accept();
    });
    QtMessages messages;
    // Returns only after the timer has accepted the box.
    messages.msgBox(text, MB::OKOnly, title);
    // Fails if the timer never found the box, rather than passing with zero against zero.
    QVERIFY(needed > 0);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void TestMessages::messageBelongsToTheWindowOfItsCommand_data()
{
    QTest::addColumn<QString>("scope");   // "" none, "A", "gone" (a window closed meanwhile)
    QTest::addColumn<bool>("dialog");     // a modal dialog opened within the command
    QTest::addColumn<QString>("owner");   // "A", "B" or "dialog"
    // B holds the focus throughout.
    QTest::newRow("command of A while B is active") << "A" << false << "A";
    QTest::newRow("no command: the focused child") << "" << false << "B";
    QTest::newRow("a dialog the command opened") << "A" << true << "dialog";
    // The scope is given a child of `A` that is deleted at once, so the message must fall back to
    // the focused child.
    QTest::newRow("the command's window is gone") << "gone" << false << "B";
}

void TestMessages::messageBelongsToTheWindowOfItsCommand()
{
    QFETCH(QString, scope);
    QFETCH(bool, dialog);
    QFETCH(QString, owner);
    TwoChildren w;
    w.focus(w.b);
    // Made for every row so that the `gone` row can hand the scope a widget that is already
    // destroyed.
    auto* gone = new QWidget(w.a);
    // Optional so that a row can run with no scope, and so that the scope can be ended before the
    // final check.
    std::optional<MessageScope> command;
    if (!scope.isEmpty())
        command.emplace(scope == QLatin1String("A") ? w.a : gone);
    delete gone;
    // Parented to `A` and shown only for the dialog row. An application-modal dialog opened under
    // the command must take precedence over the command's own window.
    QDialog modal(w.a);
    if (dialog) {
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), &modal, TestWaitMs());
    }
    const QMap<QString, QWidget*> owners{{QStringLiteral("A"), w.a}, {QStringLiteral("B"), w.b},
                                          {QStringLiteral("dialog"), &modal}};
    QCOMPARE(MessageWindow(), owners.value(owner));
    modal.hide();
    // Ending the scope while `B` still has focus must bring `MessageWindow` back to `B`.
    command.reset();
    // Outside any command the message follows the focus again.
    QCOMPARE(MessageWindow(), w.b);
}

void TestMessages::boxStandsOverItsWindow_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("message box") << false;
    QTest::newRow("input box") << true;
}

void TestMessages::boxStandsOverItsWindow()
{
    QFETCH(bool, input);
    TwoChildren w;
    w.focus(w.b);
    // `QPointer`, so the recorded parent reads as null instead of dangling if that widget is
    // destroyed.
    QPointer<QWidget> parent;
    QPoint centre;
    // Casts to `QDialog`, so the same timer serves both the message box and the input dialog.
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        parent = box->parentWidget();
        centre = box->geometry().center();
        box->accept();
    });
    // The command belongs to `A` while the focus stays on `B`. The box must follow the command,
    // not the focus.
    const MessageScope command(w.a);
    QtMessages messages;
    if (input)
        QVERIFY(messages.inputBox(QStringLiteral("请输入新的编码："), QString(), QStringLiteral("A1")).ok);
    else
        messages.msgBox(QStringLiteral("已保存！"), MB::OKOnly, QString());
    QCOMPARE(parent.data(), w.a);
    const QPoint middle = w.a->mapToGlobal(w.a->rect().center());
    // Compares global positions. The tolerance allows a pixel or two of rounding between the
    // centre of the box and the centre of the window.
    QVERIFY2((centre - middle).manhattanLength() < 4,
             qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                            .arg(centre.x()).arg(centre.y()).arg(middle.x()).arg(middle.y())));
}

// Texts are built with carriage returns (CR, CR LF) as their line ends; the
// box shows each as one break, and markup as typed.
void TestMessages::lineEndsShowAsBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QStringList>("lines");
    // Each `\r` is one break, so `\r\r` yields an empty line between the two sentences.
    QTest::newRow("audit question")
        << QStringLiteral("审核操作将对库存货品进行更新，审核后单据将不可修改！\r\r真的要继续吗？") << false
        << QStringList{QStringLiteral("审核操作将对库存货品进行更新，审核后单据将不可修改！"), QString(),
                       QStringLiteral("真的要继续吗？")};
    QTest::newRow("unaudit warning")
        << QStringLiteral("如果这批已审核入库的货品已经出库，\r\r撤销审核操作可能会造成库存货品数据出现负数，\r\r"
                          "并且影响出库成本的计算！\r\r真的要继续吗？")
        << false
        << QStringList{QStringLiteral("如果这批已审核入库的货品已经出库，"), QString(),
                       QStringLiteral("撤销审核操作可能会造成库存货品数据出现负数，"), QString(),
                       QStringLiteral("并且影响出库成本的计算！"), QString(), QStringLiteral("真的要继续吗？")};
    QTest::newRow("backup refused")
        << QStringLiteral("无法完成备份！其它用户正在使用此账套。\r\r请其它用户停止操作并退出系统后才可以备份！") << false
        << QStringList{QStringLiteral("无法完成备份！其它用户正在使用此账套。"), QString(),
                       QStringLiteral("请其它用户停止操作并退出系统后才可以备份！")};
    // The two-character CR LF counts as one break. Here `\r\n\r\n` gives the second line and one
    // empty line before the fourth.
    QTest::newRow("CR LF is one break") << QStringLiteral("第一行\r\n第二行\r\n\r\n第四行") << false
                                        << QStringList{QStringLiteral("第一行"), QStringLiteral("第二行"), QString(),
                                                       QStringLiteral("第四行")};
    QTest::newRow("LF stays one break") << QStringLiteral("第一行\n第二行") << false
                                        << QStringList{QStringLiteral("第一行"), QStringLiteral("第二行")};
    // Both `<b>` and `<0` must survive literally, which only plain text guarantees.
    QTest::newRow("markup shows as typed") << QStringLiteral("<b>编码</b>\r数量<0") << false
                                           << QStringList{QStringLiteral("<b>编码</b>"), QStringLiteral("数量<0")};
    QTest::newRow("input box prompt") << QStringLiteral("请输入新的编码：\r\r(最多 20 个字符)") << true
                                      << QStringList{QStringLiteral("请输入新的编码："), QString(),
                                                     QStringLiteral("(最多 20 个字符)")};
}

void TestMessages::lineEndsShowAsBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, input);
    QFETCH(QStringList, lines);
    // Answers the one box by clicking the button with the given caption: OK for input, Yes for the
    // question.
    ShownBoxes boxes;
    if (input) {
        boxes.answer(QStringLiteral("确定"));
        QVERIFY(InputBox(text).ok);
    } else {
        boxes.answer(QStringLiteral("是"));
        QCOMPARE(MsgBox(text, MB::YesNo | MB::Question), MB::Yes);
    }
    // Exactly one box must appear per call. Splitting the text into several boxes would fail here.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().lines, lines);
    // A message box shows plain text: taken for markup, "<b>" would be laid out as bold.
    if (!input)
        QVERIFY(boxes.shown.first().plain);
}

// A window's label that shows a message (the audit-scope dialog's question) breaks its lines the same way.
void TestMessages::labelShowsLineEndsAsBreaks()
{
    QLabel label;
    label.setWordWrap(true);
    label.resize(600, 200);
    // Sets the text as plain text and turns each carriage return into `\n`, as the split below
    // shows.
    SetMessageText(&label, QStringLiteral("审核后单据将不可修改！\r\r真的要继续吗？"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label, TestWaitMs()));
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.text().split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("审核后单据将不可修改！"), QString(), QStringLiteral("真的要继续吗？")}));
    // Three lines high: a text run together would stand on one.
    QVERIFY(label.sizeHint().height() >= 3 * label.fontMetrics().lineSpacing());
}

// Each button set with each default: which button the box makes its default and
// what Esc and its close box do. Esc is pressed first, then Return.
void TestMessages::keysAnswerAsThePlatformsBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("buttons");  // from left to right
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<int>("enterAnswer");
    QTest::addColumn<int>("escAnswer");  // 0: Esc and the close box do nothing, the box stays
    const QString yes = QStringLiteral("是"), no = QStringLiteral("否"), ok = QStringLiteral("确定"),
                  cancel = QStringLiteral("取消"), abort = QStringLiteral("中止"), retry = QStringLiteral("重试"),
                  ignore = QStringLiteral("忽略");
    struct Set {
        const char* name;
        int style;
        QStringList buttons;
        QList<int> answers;
        int esc;
    };
    // Each entry lists the buttons from left to right, the answer for each button and the Esc
    // answer. An Esc answer of 0 means Esc is ignored.
    const Set sets[] = {
        {"OK", MB::OKOnly, {ok}, {MB::OK}, MB::OK},
        {"OK/Cancel", MB::OKCancel, {ok, cancel}, {MB::OK, MB::Cancel}, MB::Cancel},
        {"Yes/No", MB::YesNo, {yes, no}, {MB::Yes, MB::No}, 0},
        {"Yes/No/Cancel", MB::YesNoCancel, {yes, no, cancel}, {MB::Yes, MB::No, MB::Cancel}, MB::Cancel},
        {"Retry/Cancel", MB::RetryCancel, {retry, cancel}, {MB::Retry, MB::Cancel}, MB::Cancel},
        {"Abort/Retry/Ignore", MB::AbortRetryIgnore, {abort, retry, ignore}, {MB::Abort, MB::Retry, MB::Ignore}, 0},
    };
    // Index `d` selects the default flag: none for the first button, then the flags for the second
    // and third buttons.
    const int defaults[] = {0, MB::DefaultButton2, MB::DefaultButton3};
    for (const Set& set : sets)
        for (int d = 0; d < 3; ++d) {
            // A default the set has no button for falls to its first button.
            const int at = d < set.buttons.size() ? d : 0;
            // For example, OK/Cancel with default 3 has only two buttons, so `at` is 0: the
            // default is OK, Return answers `OK` and Esc answers `Cancel`. This makes 18 rows in
            // all.
            QTest::addRow("%s, default %d", set.name, d + 1)
                << (set.style | defaults[d]) << set.buttons << set.buttons.at(at) << set.answers.at(at) << set.esc;
        }
}

void TestMessages::keysAnswerAsThePlatformsBox()
{
    QFETCH(int, style);
    QFETCH(QStringList, buttons);
    QFETCH(QString, defaultButton);
    QFETCH(int, enterAnswer);
    QFETCH(int, escAnswer);
    const QString text = QStringLiteral("真的要继续吗？");
    {
        ShownBoxes boxes;
        // Esc is pressed first. Where Esc has an answer, the box closes with it and Return is
        // never used. Otherwise Esc is recorded as ignored and Return answers.
        boxes.answerByKeys({Qt::Key_Escape, Qt::Key_Return});
        const int answer = MsgBox(text, style | MB::Question);
        QCOMPARE(boxes.shown.size(), 1);
        const ShownBox& box = boxes.shown.first();
        QCOMPARE(box.buttons, buttons);
        QCOMPARE(box.defaultButton, defaultButton);
        QCOMPARE(box.ignoredKeys, escAnswer ? QList<int>() : QList<int>{Qt::Key_Escape});
        QCOMPARE(answer, escAnswer ? escAnswer : enterAnswer);
    }
    {
        ShownBoxes boxes;
        boxes.answerByKey(Qt::Key_Return);
        // A fresh box answered by Return alone must give the default button's answer.
        QCOMPARE(MsgBox(text, style | MB::Question), enterAnswer);
    }
    // The close box acts as Esc does: a box without an Esc button stays.
    bool stayed = false;
    QTimer closer;
    // The lambda polls every 20 ms because the box appears only once `msgBox` below has started.
    // It is bound to the `closer` object, so it is disconnected when `closer` goes.
    connect(&closer, &QTimer::timeout, &closer, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped first so that the box is closed only once, even if later ticks find it still
        // modal.
        closer.stop();
        box->close();
        stayed = box->isVisible();
        if (stayed) {
            QVERIFY(!(box->windowFlags() & Qt::WindowCloseButtonHint));
            // A box that refused to close is answered with its default button, so that `msgBox`
            // returns `enterAnswer` and does not block the test.
            box->defaultButton()->click();
        }
    });
    closer.start(20);
    QtMessages messages;
    QCOMPARE(messages.msgBox(text, style | MB::Question, QString()), escAnswer ? escAnswer : enterAnswer);
    // The box must refuse to close exactly when its button set has no Esc answer.
    QCOMPARE(stayed, escAnswer == 0);
    // The scripted stand-in the window tests use answers the keys as this box does.
    QCOMPARE(DefaultAnswer(style), enterAnswer);
    QCOMPARE(EscapeAnswer(style), escAnswer);
}

VX_REGISTER_TEST(TestMessages)
#include "tst_messages.moc"
