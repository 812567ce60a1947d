/*
 * Stands in for the program's message and dialog sinks during a test. Each script object installs
 * a sink that keeps a reference back to it. The sink records every call into the script's lists
 * and answers from the script's queues, front first. The script's destructor reinstalls the sink
 * it displaced, and the returned scripted sink is destroyed there, so scripts need nested,
 * last-in-first-out lifetimes. ShowFileDialogOf works the other way: it installs the real dialogs
 * and reads the first real file dialog from a polling timer.
 */
#include "support/Scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class ScriptedMessageSink : public MessageSink {
public:
    explicit ScriptedMessageSink(MessageScript& s) : m_s(s) {}

    int msgBox(const QString& text, int style, const QString& title) override
    {
        // Recorded before matching, so an unexpected message is still in recorded(), and
        // answerByKeys can note ignored keys on last().
        m_s.m_recorded.append({text, style, title, false, MessageWindow(), watchedEnabled(), pointer()});
        // Only the front expectation is tried. It must be a message expectation whose fragment the
        // text contains, and an empty fragment is contained in any text. A message that does not
        // match leaves the front in place, so expectations are met strictly in order.
        if (!m_s.m_queue.empty() && !m_s.m_queue.front().input && text.contains(m_s.m_queue.front().fragment)) {
            const MessageScript::Expect e = m_s.m_queue.front();
            m_s.m_queue.pop_front();
            return e.keys.isEmpty() ? e.answer : answerByKeys(text, style, e.keys);
        }
        // qFail only records the failure; the program under test still gets m_anyAnswer, which is
        // MB::OK unless allowAny changed it.
        if (!m_s.m_allowAny)
            unexpected(text);
        return m_s.m_anyAnswer;
    }

    InputAnswer inputBox(const QString& prompt, const QString& title, const QString&) override
    {
        // Input boxes carry no style, so 0 is recorded.
        m_s.m_recorded.append({prompt, 0, title, true, MessageWindow(), watchedEnabled(), pointer()});
        if (!m_s.m_queue.empty() && m_s.m_queue.front().input && prompt.contains(m_s.m_queue.front().fragment)) {
            const auto e = m_s.m_queue.front();
            m_s.m_queue.pop_front();
            return {e.ok, e.text};
        }
        if (!m_s.m_allowAny)
            unexpected(prompt);
        // An unmatched input box answers as cancelled with empty text.
        return {false, QString()};
    }

private:
    // Acts out key presses on the box: Esc gives EscapeAnswer, Return or Enter gives
    // DefaultAnswer, and any other key gives 0. A 0 answer counts as the box ignoring the key, so
    // the next key is tried. For keys {Key_Tab, Key_Return}, Tab is noted as ignored and the
    // default answer is returned.
    int answerByKeys(const QString& text, int style, const QList<int>& keys)
    {
        for (int key : keys) {
            const int answer = key == Qt::Key_Escape                          ? EscapeAnswer(style)
                               : key == Qt::Key_Return || key == Qt::Key_Enter ? DefaultAnswer(style)
                                                                               : 0;
            if (answer != 0)
                return answer;
            m_s.m_recorded.last().ignoredKeys << key;
        }
        // No key closed the box, so the test fails, and the Esc answer is returned so the caller
        // still gets a value.
        QTest::qFail(qPrintable(QStringLiteral("the box stays open, no key closed it: \"%1\"").arg(text)), __FILE__,
                     __LINE__);
        return EscapeAnswer(style);
    }
    // True when nothing is watched or the watched window is already gone, since the QPointer then
    // reads null.
    bool watchedEnabled() const { return !m_s.m_watched || m_s.m_watched->isEnabled(); }
    static Qt::CursorShape pointer()
    {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    }
    void unexpected(const QString& text)
    {
        const QString expected = m_s.m_queue.empty() ? QStringLiteral("(nothing)") : m_s.m_queue.front().fragment;
        QTest::qFail(qPrintable(QStringLiteral("unexpected message: \"%1\"; expected: \"%2\"").arg(text, expected)),
                     __FILE__, __LINE__);
    }
    MessageScript& m_s;
};

MessageScript::MessageScript()
{
    m_previous = InstallMessages(std::make_unique<ScriptedMessageSink>(*this));
}

MessageScript::~MessageScript()
{
    InstallMessages(std::move(m_previous));
}

MessageScript& MessageScript::expect(const QString& fragment, int answer)
{
    m_queue.push_back({fragment, answer, false, QString(), false, {}});
    return *this;
}

MessageScript& MessageScript::expectKeys(const QString& fragment, const QList<int>& keys)
{
    // The stored answer 0 is used only if `keys` is empty; otherwise answerByKeys decides.
    m_queue.push_back({fragment, 0, false, QString(), false, keys});
    return *this;
}

MessageScript& MessageScript::expectInput(const QString& fragment, const QString& text, bool ok)
{
    m_queue.push_back({fragment, 0, true, text, ok, {}});
    return *this;
}

const QList<RecordedMessage>& MessageScript::recorded() const
{
    return m_recorded;
}

bool MessageScript::anyContains(const QString& fragment) const
{
    for (const auto& m : m_recorded)
        if (m.text.contains(fragment))
            return true;
    return false;
}

int MessageScript::pending() const
{
    return int(m_queue.size());
}

// Drops both the record and every unmet expectation, so pending() reads 0 afterwards.
void MessageScript::clear()
{
    m_recorded.clear();
    m_queue.clear();
}

class ScriptedDialogSink : public DialogSink {
public:
    explicit ScriptedDialogSink(DialogScript& s) : m_s(s) {}
    QString openFile(const QString& title, const QString&, const QString& filter) override
    {
        m_s.filters << filter;
        return next(m_s.m_open, title, "open");
    }
    QString saveFile(const QString& title, const QString& proposed, const QString& filter,
                     const SaveFileChoice& choice) override
    {
        m_s.filters << filter;
        m_s.proposed << proposed;
        m_s.saveChoices << choice;
        return next(m_s.m_save, title, "save");
    }
    QString pickFolder(QWidget* owner, const QString& title, const QString& folder) override
    {
        m_s.folders << folder;
        m_s.owners << owner;
        return next(m_s.m_folder, title, "folder");
    }
    // The initial colour is not recorded; titles gets the fixed entry "colour", so it still shows
    // the order of all dialogs.
    std::optional<QColor> pickColour(const QColor&) override
    {
        m_s.titles << QStringLiteral("colour");
        // An empty queue fails the test and answers with no colour.
        if (m_s.m_colour.empty()) {
            QTest::qFail("unexpected colour dialog", __FILE__, __LINE__);
            return std::nullopt;
        }
        auto c = m_s.m_colour.front();
        m_s.m_colour.pop_front();
        return c;
    }

private:
    // The title is recorded before the queue is checked, so an unexpected dialog still appears in
    // titles. That dialog then fails the test and gets an empty path, which counts as cancelled.
    QString next(std::deque<QString>& q, const QString& title, const char* kind)
    {
        m_s.titles << title;
        if (q.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected %1 dialog: %2").arg(QLatin1String(kind), title)),
                         __FILE__, __LINE__);
            return QString();
        }
        const QString v = q.front();
        q.pop_front();
        return v;
    }
    DialogScript& m_s;
};

DialogScript::DialogScript()
{
    m_previous = InstallDialogs(std::make_unique<ScriptedDialogSink>(*this));
}

DialogScript::~DialogScript()
{
    InstallDialogs(std::move(m_previous));
}

DialogScript& DialogScript::openFile(const QString& path)
{
    m_open.push_back(path);
    return *this;
}

DialogScript& DialogScript::saveFile(const QString& path)
{
    m_save.push_back(path);
    return *this;
}

DialogScript& DialogScript::pickFolder(const QString& path)
{
    m_folder.push_back(path);
    return *this;
}

DialogScript& DialogScript::pickColour(std::optional<QColor> colour)
{
    m_colour.push_back(colour);
    return *this;
}

// Runs `action` with the real dialogs. A 20 ms timer fires inside the file dialog's own exec()
// loop, reads the active modal QFileDialog and rejects it, which ends exec() so action() can
// return. If no file dialog opens, shown stays false.
ShownFileDialog ShowFileDialogOf(const std::function<void()>& action)
{
    ShownFileDialog shown;
    std::unique_ptr<DialogSink> previous = InstallDialogs(std::make_unique<QtDialogs>());
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Only the first file dialog is read and rejected; later ones are left to the test, and
        // ticks with no file dialog do nothing.
        if (!dialog || shown.shown)
            return;
        shown.shown = true;
        shown.title = dialog->windowTitle();
        // These object names belong to Qt's own widget-based dialog; a dialog without them leaves
        // types, currentType and name empty.
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            for (int i = 0; i < types->count(); ++i)
                shown.types << types->itemText(i);
            shown.currentType = types->currentText();
        }
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            shown.name = name->text();
        shown.folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    timer.start(20);
    action();
    timer.stop();
    InstallDialogs(std::move(previous));
    return shown;
}
