/*
 * Drives the program's real message and input boxes. The constructor installs QtMessages and a
 * timer that polls every 20 ms from inside each box's own event loop. handle() records what the
 * box shows into `shown` and answers it from the front of the queue that answer() and
 * answerByKeys() fill. The destructor deletes the timer before putting the previous sink back, so
 * no tick handles a box after that.
 */
#include "support/ShownBoxes.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

ShownBoxes::ShownBoxes()
    : m_previous(InstallMessages(std::make_unique<QtMessages>()))
{
    // A box runs its own event loop: it is read and answered from a timer.
    m_watch = new QTimer(qApp);
    QObject::connect(m_watch, &QTimer::timeout, m_watch, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // m_handled keeps a box from being read and answered twice while it stays visible, as it
        // does until a queued reject runs.
        if ((qobject_cast<QMessageBox*>(modal) || qobject_cast<QInputDialog*>(modal)) && modal != m_handled &&
            modal->isVisible())
            handle(modal);
    });
    m_watch->start(20);
}

ShownBoxes::~ShownBoxes()
{
    delete m_watch;
    InstallMessages(std::move(m_previous));
}

ShownBoxes& ShownBoxes::answer(const QString& caption)
{
    m_answers.push_back({caption, {}});
    return *this;
}

ShownBoxes& ShownBoxes::answerByKey(int key)
{
    return answerByKeys({key});
}

ShownBoxes& ShownBoxes::answerByKeys(const QList<int>& keys)
{
    m_answers.push_back({QString(), keys});
    return *this;
}

void ShownBoxes::handle(QWidget* box)
{
    m_handled = box;
    auto* message = qobject_cast<QMessageBox*>(box);
    // qt_msgbox_label is the object name QMessageBox gives its text label.
    const QLabel* label = message ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
    if (!message) {
        // The input box's prompt is its only label.
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        label = labels.isEmpty() ? nullptr : labels.first();
    }
    // A label in AutoText format counts as not plain.
    ShownBox seen{label ? label->text().split(QLatin1Char('\n')) : QStringList(), box->windowTitle(),
                  label && label->textFormat() == Qt::PlainText};
    if (message) {
        QList<QAbstractButton*> buttons = message->buttons();
        // Sorted by x position in the box, so the captions read left to right as drawn, whatever
        // order buttons() gives.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton* b : buttons)
            seen.buttons << b->text();
        if (message->defaultButton())
            seen.defaultButton = message->defaultButton()->text();
    }
    shown.append(seen);
    // With nothing queued, the empty Answer matches no captioned button and is not the accepting
    // caption, so the box is rejected.
    const Answer answer = m_answers.empty() ? Answer() : m_answers.front();
    const QString& caption = answer.caption;
    if (!m_answers.empty())
        m_answers.pop_front();
    if (!answer.keys.isEmpty()) {
        for (int key : answer.keys) {
            // Each key goes to whatever holds focus now, since an earlier key may have moved it;
            // as soon as the box hides, the loop ends.
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key(key));
            if (!box->isVisible())
                return;
            shown.last().ignoredKeys << key;
        }
        // Keys the box does not answer leave no box open behind a failing test.
        QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        return;
    }
    if (message) {
        for (QAbstractButton* b : message->buttons())
            if (b->text() == caption) {
                b->click();
                return;
            }
        message->reject();
        return;
    }
    // The watcher hands over only message and input boxes, so a box that is not a message box is a
    // QInputDialog.
    auto* input = static_cast<QInputDialog*>(box);
    if (caption == QStringLiteral("确定"))
        input->accept();
    else
        input->reject();
}
