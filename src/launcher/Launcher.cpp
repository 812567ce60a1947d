/*
 * Starts the main program from a small splash window. The window paints its picture and then runs
 * its steps once, on its first activation or ActivationGraceMs after it is shown, whichever comes
 * first. runSteps reads the stored path from the user's settings, checks that the file exists and
 * may be executed, and starts it detached. A missing path or file is reported through the injected
 * message callback, after which finished() still goes out. A thrown error is shown with its step
 * number as the title, and finished() is not sent.
 */
#include "launcher/Launcher.h"

#include "platform/UserSettingsPath.h"

#include <QApplication>
#include <QFileInfo>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <stdexcept>

namespace {

// Used as the window title, in the messages, and as the name handed to OpenUserSettings to find
// the settings file.
const QString MainProgramName = QStringLiteral("Vorlixstore");

// Activation normally starts the steps; a desktop that refuses to activate a
// new window (focus-stealing prevention) must not leave the launcher waiting
// for ever, so showing it starts them after this delay at the latest.
constexpr int ActivationGraceMs = 1500;

// Runs `rounds` passes of the event loop, none of which waits for new events, so a repaint queued
// by show() is drawn before the blocking steps.
void processPendingEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

// The only way the steps report a hard failure: the text travels as UTF-8 in std::runtime_error
// and is read back by QString::fromStdString in runSteps' catch.
[[noreturn]] void fail(const QString& description)
{
    throw std::runtime_error(description.toStdString());
}

}  // namespace

void ShowLauncherMessage(QWidget* owner, const QString& text, const QString& title)
{
    // The texts break their lines with CR, as the main program's do; a label
    // breaks only at LF.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Information, title, shown, QMessageBox::Ok, owner);
    // Plain text, so a path containing markup-like characters is shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString MainProgramPath()
{
    const auto settings = OpenUserSettings(MainProgramName);
    settings->beginGroup(QStringLiteral("Vorlo"));
    const QString path = settings->value(QStringLiteral("Vorlo"), QString()).toString();
    // Checked after the read, so an unreadable file throws instead of passing as an empty path; a
    // key that is simply absent yields "".
    if (settings->status() != QSettings::NoError)
        fail(QStringLiteral("无法读取用户设置文件 %1").arg(settings->fileName()));
    return path;
}

XiangDao::XiangDao(LauncherMessage message, QWidget* parent)
    : QWidget(parent), m_message(std::move(message))
{
    setObjectName(QStringLiteral("XiangDao"));
    setWindowTitle(MainProgramName);
    setFixedSize(420, 240);
}

bool XiangDao::event(QEvent* e)
{
    // Every activation calls startSteps; the m_started flag turns all but the first into no-ops.
    if (e->type() == QEvent::WindowActivate)
        startSteps();
    return QWidget::event(e);
}

void XiangDao::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The timer belongs to this window, so it dies with it; when activation already started the
    // steps, its call does nothing.
    QTimer::singleShot(ActivationGraceMs, this, &XiangDao::startSteps);
}

void XiangDao::startSteps()
{
    if (m_started)
        return;
    // Set before queuing, so the grace timer or a second activation arriving before runSteps
    // cannot queue another run.
    m_started = true;
    // After the activation has been handled, not inside it.
    QTimer::singleShot(0, this, &XiangDao::runSteps);
}

void XiangDao::runSteps()
{
    // The last checkpoint reached; it becomes the error box's title, e.g. "20" when the settings
    // cannot be read and "50" when the file is not executable.
    int step = 10;
    try {
        processPendingEvents(7);  // let the window and its picture be painted

        step = 20;
        const QString path = MainProgramPath();

        step = 30;
        if (!path.isEmpty()) {
            step = 40;
            // Exactly the stored path: a path followed by arguments names no file.
            const bool found = QFileInfo(path).isFile();
            if (found) {
                step = 50;
                if (!QFileInfo(path).isExecutable())
                    fail(QStringLiteral("无法启动程序【%1】：该文件不是可以运行的程序（没有执行权限）。").arg(path));
                QProcess program;
                // No arguments are passed, and the program starts in its own folder rather than
                // the launcher's current directory.
                program.setProgram(path);
                program.setWorkingDirectory(QFileInfo(path).absolutePath());
                // Detached, so the started program outlives the launcher, which quits right after.
                if (!program.startDetached())
                    fail(QStringLiteral("无法启动程序【%1】，请检查该文件是否完整或重新安装软件。").arg(path));
            } else {
                step = 70;
                // The CRs become line breaks in ShowLauncherMessage; after this box is closed the
                // steps go on to finished().
                m_message(MainProgramName + QStringLiteral("已经被移除或卸载，请删除本向导文件或重新安装软件！") +
                              QStringLiteral("\r\r【") + path + QStringLiteral("】文件丢失！"),
                          QStringLiteral("运行向导"));
            }
        } else {
            step = 80;
            m_message(QStringLiteral("注册表相关信息被清除，运行向导找不到《") + MainProgramName +
                          QStringLiteral("》存放在哪个文件夹内。\r\r请到屏幕左下角【开始】-【程序】中查找《") +
                          MainProgramName + QStringLiteral("》的运行快捷方式！"),
                      QString());
        }

        // Six passes of seven rounds, 42 event-loop rounds in all, before the program is told to
        // end.
        for (step = 100; step <= 150; step += 10)
            processPendingEvents(7);

        step = 160;
        // Connected queued to quit in RunLauncher, so the application ends after runSteps has
        // returned.
        emit finished();
    } catch (const std::exception& e) {
        // The box's title is the number of the step that failed, for the maker.
        m_message(QStringLiteral("Vorlix快捷方式\r") + QString::fromStdString(e.what()), QString::number(step));
    }
}

void XiangDao::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1f, 0x5f, 0x9f));
    sky.setColorAt(1, QColor(0x0b, 0x2a, 0x4a));
    p.fillRect(rect(), sky);

    // A stack of three crates: the warehouse.
    const int unit = 34;
    const int baseX = 44;
    const int baseY = height() - 56;
    const QColor crate(0xe8, 0xb0, 0x5a);
    p.setPen(QPen(QColor(0x6b, 0x43, 0x12), 2));
    for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)}) {
        // Cell y grows upwards: with height 240, baseY is 184, the bottom crates span 146..179 and
        // the upper one 108..141, 38 pixels apart including the gap.
        const QRect box(baseX + cell.x() * (unit + 4), baseY - (cell.y() + 1) * (unit + 4), unit, unit);
        p.setBrush(crate);
        p.drawRect(box);
        p.drawLine(box.topLeft(), box.bottomRight());
    }

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    p.setFont(title);
    // The texts start at x 140, right of the crates, and end 20 pixels before the right edge: 260
    // wide in the fixed 420 window.
    p.drawText(QRect(140, 40, width() - 160, 50), Qt::AlignLeft | Qt::AlignVCenter, MainProgramName);
    QFont line = font();
    line.setPointSize(11);
    p.setFont(line);
    p.drawText(QRect(140, 100, width() - 160, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("仓库管理系统"));
    p.drawText(QRect(140, 140, width() - 160, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
}

int RunLauncher()
{
    XiangDao* owner = nullptr;
    // owner is captured by reference and filled in on the next line, so message boxes get the
    // window as their parent.
    XiangDao window([&owner](const QString& text, const QString& title) { ShowLauncherMessage(owner, text, title); });
    owner = &window;
    QObject::connect(&window, &XiangDao::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    // Returns when finished() quits the loop, or when the user closes the last window after an
    // error.
    return QApplication::exec();
}
