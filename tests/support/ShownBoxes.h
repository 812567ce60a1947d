#pragma once
// The program's real message and input boxes (QtMessages), for tests of what
// the clerk reads in them. Construct one in a test: it installs the real boxes
// and puts the previous sink back when it goes out of scope. Each box that
// shows is recorded by the lines its label shows and answered by the caption
// of a button queued with answer(); a box with nothing queued is closed.
//
//   ShownBoxes boxes;
//   boxes.answer("是");
//   ... trigger the command ...
//   QCOMPARE(boxes.shown.first().lines, (QStringList{"…不可修改！", "", "真的要继续吗？"}));

#include "platform/Messages.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <memory>

class QTimer;
class QWidget;

struct ShownBox {
    QStringList lines;  // the label's text as shown, one entry per line
    QString title;
    bool plain = false;  // shown as plain text, never read as markup
    QStringList buttons;      // a message box's button captions from left to right
    QString defaultButton;    // the caption of its default button
    QList<int> ignoredKeys;   // keys pressed on it (answerByKeys) that left it open
};

class ShownBoxes {
public:
    ShownBoxes();
    ~ShownBoxes();
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;

    // The next box is answered by its button of this caption (an input box by "确定").
    ShownBoxes& answer(const QString& caption);
    // The next box is answered by a key pressed on it (Qt::Key_Return: its default button).
    ShownBoxes& answerByKey(int key);
    // The next box gets these keys in turn until one closes it; a key that leaves
    // it open is noted in its ignoredKeys. A box no key closes is then closed.
    ShownBoxes& answerByKeys(const QList<int>& keys);

    QList<ShownBox> shown;

private:
    void handle(QWidget* box);
    struct Answer {
        QString caption;
        QList<int> keys;
    };
    std::deque<Answer> m_answers;
    QPointer<QWidget> m_handled;
    QPointer<QTimer> m_watch;
    std::unique_ptr<MessageSink> m_previous;
};
