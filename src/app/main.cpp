// Vorlixstore: the warehouse management program. The same source builds both
// editions: `vorlixstore` (the warehouse edition, goods in and out of stock)
// and `vorlixstore-sales` (the sales edition, which adds customers' deliveries,
// gross profit and the payables and receivables). The edition is the title the
// program runs under; the sales program is built with VX_EDITION_TITLE.
#include "app/Wiring.h"
#include "core/App.h"
#include "core/Files.h"
#include "core/Startup.h"
#include "platform/ChineseUi.h"
#include "platform/DesignFont.h"
#include "platform/PasswordStars.h"
#include "platform/ProgramIcon.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QMainWindow>
#include <memory>

int main(int argc, char** argv)
{
    UseChineseSystemLocale();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorlixstore"));
    UseChineseUi(qapp);
    UseDesignFont();
    UseProgramIcon();
    UseStarPasswords();
    App app;
#ifdef VX_EDITION_TITLE
    app.AppTitle = QStringLiteral(VX_EDITION_TITLE);
#endif
    // No display name: on an X11 or Wayland desktop Qt would append it to every
    // window title ("命令行参数错误 — Vorlix仓库管理系统"). Each title reads as set;
    // a box whose title is empty names the program.
    SetProgramTitle(app.AppTitle);
    WireWindows(app.Windows);

    if (!Main(app, QApplication::arguments().mid(1)))
        return 0;

    // Without a registered main window, a bare frame keeps the program on screen.
    std::unique_ptr<QMainWindow> frame;
    if (!app.MainWindow) {
        frame = std::make_unique<QMainWindow>();
        frame->setWindowTitle(app.AppTitle + QStringLiteral("--") + app.EditionName);
        frame->resize(1024, 700);
        frame->show();
    }
    return qapp.exec();
}
