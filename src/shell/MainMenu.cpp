/*
 * Carries out commands of the main menu: RunMenuItem hands an item's name to OpenWindow, and the
 * rest open the help file, play the demo video, start the calculator or show the About dialog. The
 * video and the calculator are started only when FileExists returns a non-empty result, otherwise
 * a message box explains. The help file is opened without that check.
 */
#include "shell/MainMenu.h"

#include "core/App.h"
#include "core/Files.h"
#include "core/MainFrame.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "shell/AboutUS.h"

void RunMenuItem(App& app, const QString& name)
{
    OpenWindow(app, name);
}

QString ProductWebAddress()
{
    return QStringLiteral("https://www.example.com/vorlix/");
}

void OpenHelpFile(App& app)
{
    // Every failure is passed over: a missing file or viewer says nothing.
    OpenDocument(app.AppFolder + QStringLiteral("使用说明.chm"));
}

void PlayDemoVideo(App& app)
{
    const QString video = app.AppFolder + QStringLiteral("演示视频.exe");
    if (FileExists(video).isEmpty()) {
        MsgBox(QStringLiteral("请到Vorlix网站下载软件操作演示视频！"));
        return;
    }
    const QString text = QStringLiteral("您好，请打开音箱或戴上耳机，系统将全屏播放软件演示影音文件。\r\r"
                                        "在视频播放过程中，您可以使用鼠标右键弹出菜单操作，按键盘左上角ESC键结束播放。\r\r"
                                        "现在，请您点击<确定>开始播放。");
    // Only Cancel stops playback; any other answer starts the video.
    if (MsgBox(text, MB::OKCancel | MB::Information) == MB::Cancel)
        return;
    StartProgram(video);
}

void StartCalculator(App& app)
{
    // Only the program folder's own calculator.
    const QString calc = app.AppFolder + QStringLiteral("jisuan.exe");
    if (FileExists(calc).isEmpty()) {
        MsgBox(QStringLiteral("没找到文件 jisuan.exe ！"));
        return;
    }
    StartProgram(calc);
}

void ShowAbout(App& app, const QString& link)
{
    // Without a main window the dialog opens with no parent.
    QWidget* parent = app.MainWindow ? app.MainWindow->widget() : nullptr;
    AboutUS about(app, parent);
    // linkstr is set before exec() so the dialog has it when it shows.
    about.linkstr = link;
    about.exec();
}
