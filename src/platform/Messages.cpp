#include "platform/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QPushButton>
#include <QShowEvent>
#include <vector>

namespace {

QString& programTitle()
{
    static QString title;
    return title;
}

std::unique_ptr<MessageSink>& installed()
{
    static std::unique_ptr<MessageSink> sink = std::make_unique<QtMessages>();
    return sink;
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case MB::Critical:
        return QMessageBox::Critical;
    case MB::Question:
        return QMessageBox::Question;
    case MB::Exclamation:
        return QMessageBox::Warning;
    case MB::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A command's window and the modal dialog that was active when the command began.
struct Scope {
    QPointer<QWidget> window;
    QPointer<QWidget> modal;
};

std::vector<Scope>& scopes()
{
    static std::vector<Scope> open;
    return open;
}

// The widget that stands for the window `w` is in: its top-level window, or the
// widget an MDI sub-window holds (the main window is no message's window).
QWidget* windowOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    return nullptr;
}

// A box that stands over its owner's middle also when the owner is a widget
// inside a window (Qt centres a dialog over the parent's whole window).
template <typename Dialog>
class OverOwner : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        QWidget* owner = this->parentWidget();
        if (owner && !owner->isWindow() && !event->spontaneous())
            this->move(owner->mapToGlobal(owner->rect().center()) - QPoint(this->width() / 2, this->height() / 2));
    }
};

// One button of a box: its caption, its answer and the role that places it in the row.
struct MessageButton {
    const char* caption;
    int answer;
    QMessageBox::ButtonRole role;
};

// The buttons of a set in the order they stand, the one Esc clicks (-1: Esc does
// nothing) and the answer of a box closed without a click: Esc's, or on a box
// that refuses Esc (only the program can close it so) the answer that changes nothing.
struct ButtonSet {
    std::vector<MessageButton> buttons;
    int escape;
    int unanswered;
};

ButtonSet buttonSetOf(int style)
{
    constexpr auto Accept = QMessageBox::AcceptRole;
    constexpr auto Reject = QMessageBox::RejectRole;
    switch (style & 0x0f) {
    case MB::OKCancel:
        return {{{"确定", MB::OK, Accept}, {"取消", MB::Cancel, Reject}}, 1, MB::Cancel};
    case MB::AbortRetryIgnore:
        // One role for all three keeps them in this order.
        return {{{"中止", MB::Abort, Accept}, {"重试", MB::Retry, Accept}, {"忽略", MB::Ignore, Accept}},
                -1, MB::Abort};
    case MB::YesNoCancel:
        return {{{"是", MB::Yes, QMessageBox::YesRole},
                 {"否", MB::No, QMessageBox::NoRole},
                 {"取消", MB::Cancel, Reject}},
                2, MB::Cancel};
    case MB::YesNo:
        return {{{"是", MB::Yes, QMessageBox::YesRole}, {"否", MB::No, QMessageBox::NoRole}}, -1, MB::No};
    case MB::RetryCancel:
        return {{{"重试", MB::Retry, Accept}, {"取消", MB::Cancel, Reject}}, 1, MB::Cancel};
    default:
        return {{{"确定", MB::OK, Accept}}, 0, MB::OK};
    }
}

// The button DefaultButton2/3 names, else (also when the set has no such button) the first.
size_t defaultIndexOf(int style, const ButtonSet& set)
{
    const size_t named = (style & MB::DefaultButton3) ? 2 : (style & MB::DefaultButton2) ? 1 : 0;
    return named < set.buttons.size() ? named : 0;
}

// The real box. Qt makes a "No" button the Esc button of a box without Cancel;
// the platform's Yes/No box ignores Esc and offers no close box, so a box that
// refuses Esc swallows the key and the close request.
class MessageBox : public OverOwner<QMessageBox> {
public:
    using OverOwner<QMessageBox>::OverOwner;
    void refuseEscape()
    {
        m_refusesEscape = true;
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) & ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_refusesEscape && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        OverOwner<QMessageBox>::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (m_refusesEscape) {
            event->ignore();
            return;
        }
        OverOwner<QMessageBox>::closeEvent(event);
    }

private:
    bool m_refusesEscape = false;
};

}  // namespace

MessageScope::MessageScope(QWidget* window)
{
    scopes().push_back({window, QApplication::activeModalWidget()});
}

MessageScope::~MessageScope()
{
    scopes().pop_back();
}

QWidget* MessageWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    const std::vector<Scope>& open = scopes();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!it->window)
            continue;
        // A dialog the command opened runs commands of its own.
        if (modal && modal != it->modal && modal != it->window->window())
            return modal;
        return it->window;
    }
    if (QWidget* focused = windowOf(QApplication::focusWidget()))
        return focused;
    return QApplication::activeWindow();
}

void SetProgramTitle(const QString& title)
{
    programTitle() = title;
}

QString ProgramTitle()
{
    return programTitle().isEmpty() ? QCoreApplication::applicationName() : programTitle();
}

MessageSink& Messages()
{
    return *installed();
}

std::unique_ptr<MessageSink> InstallMessages(std::unique_ptr<MessageSink> sink)
{
    std::swap(installed(), sink);
    return sink;
}

int MsgBox(const QString& text, int style, const QString& title)
{
    return Messages().msgBox(text, style, title);
}

InputAnswer InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return Messages().inputBox(prompt, title, defaultText);
}

int DefaultAnswer(int style)
{
    const ButtonSet set = buttonSetOf(style);
    return set.buttons[defaultIndexOf(style, set)].answer;
}

int EscapeAnswer(int style)
{
    const ButtonSet set = buttonSetOf(style);
    return set.escape >= 0 ? set.buttons[size_t(set.escape)].answer : 0;
}

QString ShownMessageText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void SetMessageText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(ShownMessageText(text));
}

// Room a title bar takes beside its caption: icon and window buttons.
constexpr int TitleBarExtra = 140;

int QtMessages::msgBox(const QString& text, int style, const QString& title)
{
    MessageBox box(iconOf(style), title.isEmpty() ? ProgramTitle() : title, QString(), QMessageBox::NoButton,
                   MessageWindow());
    // A message is never markup: a text such as "<编码>" shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(ShownMessageText(text));
    const ButtonSet set = buttonSetOf(style);
    std::vector<QAbstractButton*> made;
    for (const MessageButton& b : set.buttons)
        made.push_back(box.addButton(QString::fromUtf8(b.caption), b.role));
    box.setDefaultButton(static_cast<QPushButton*>(made[defaultIndexOf(style, set)]));
    if (set.escape >= 0)
        box.setEscapeButton(made[size_t(set.escape)]);
    else
        box.refuseEscape();
    // A short message would leave a box too narrow for its title, which the
    // title bar then cuts ("Vorl…系统"): the box is at least as wide as the
    // title plus the title bar's icon and buttons. (The message box sizes
    // itself; a spacer across its layout is what it keeps to.)
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
        grid->addItem(new QSpacerItem(titleWidth + TitleBarExtra, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return set.buttons[i].answer;
    return set.unanswered;
}

InputAnswer QtMessages::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    OverOwner<QInputDialog> dialog(MessageWindow());
    dialog.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    dialog.setLabelText(ShownMessageText(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return {ok, ok ? dialog.textValue() : QString()};
}
