/*
 * Builds and runs the year-end carry-over window. The constructor writes a warning text, naming
 * the goods term from App, and adds three buttons: backup, carry over and return. Cmd1_Click lets
 * only the top administrator go on and asks twice, with No as the default each time. It then runs
 * CarryOverYear on the current database while the window takes no input, and reports success or
 * the error's description.
 */
#include "accountsets/YearEndForm.h"

#include "accountsets/BackupForm.h"
#include "accountsets/YearEnd.h"
#include "core/App.h"
#include "core/Permissions.h"
#include "widgets/BusyPointer.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

YearEnd::YearEnd(App& app, QWidget* parent) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("YearEnd"));
    setWindowTitle(QStringLiteral("年度结转"));
    setModal(true);

    // "\r" is used as the line break of the message text; two in a row leave an empty line.
    const QString nl = QStringLiteral("\r");
    labinf = new QLabel(this);
    SetMessageText(labinf, nl + QStringLiteral("    警告！本功能将清除所有单据信息，请小心操作！") + nl + nl +
                               QStringLiteral("    年度结转功能将： ") + nl + QStringLiteral("    1.把所有") +
                               app.GoodsTerm + QStringLiteral("数量、金额结转为年初余额；") + nl +
                               QStringLiteral("    2.把所有应收应付款结转为供应商、客户的年初应收应付款；") + nl +
                               QStringLiteral("    3.清除系统内所有工作单据资料。") + nl + nl +
                               QStringLiteral("    强烈建议您在结转操作之前备份数据，以备将来查询！"));
    labinf->setObjectName(QStringLiteral("labinf"));
    labinf->setWordWrap(true);

    // The caption order fixes the indices: Cmd[0] backs up, Cmd[1] carries over and Cmd[2] closes
    // the window, as connected below.
    const char* captions[3] = {"备 份", "结 转", "返 回"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Cmd[i]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        buttons->addWidget(Cmd[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labinf, 1);
    layout->addLayout(buttons);

    connect(Cmd[0], &QPushButton::clicked, this, [this] { ShowBackupWindow(this->app); });
    connect(Cmd[1], &QPushButton::clicked, this, &YearEnd::Cmd1_Click);
    connect(Cmd[2], &QPushButton::clicked, this, &QDialog::reject);
}

void YearEnd::Cmd1_Click()
{
    // Anyone else gets a refusal, and nothing is asked.
    if (!IsTopAdministrator(app)) {
        MsgBox(QStringLiteral("只允许以001账号的身份操作此功能！您无权操作！"));
        return;
    }
    // DefaultButton2 makes No the default answer, so pressing Enter on either warning cancels the
    // command.
    const int ask = MB::YesNo | MB::Question | MB::DefaultButton2;
    if (MsgBox(QStringLiteral("警告！此操作危险，结转前必须进行数据备份操作！您真的要进行结转操作吗？"), ask,
               QStringLiteral("警告")) != MB::Yes)
        return;
    if (MsgBox(QStringLiteral("再次警告！此操作危险，一般每年只需操作一次！您真的要进行结转操作吗？"), ask,
               QStringLiteral("警告")) != MB::Yes)
        return;
    // Holds the error text until BusyWindow's scope has ended, so the result is shown on a window
    // that takes input again.
    std::optional<QString> failed;
    {
        // The window takes no input under the hourglass while the books are carried over;
        // the outcome is told once it takes input again.
        const BusyWindow busy(this);
        // Lets the disabled state and the hourglass show before CarryOverYear blocks the event
        // loop.
        QCoreApplication::processEvents();
        try {
            CarryOverYear(app.CurrentDatabase);
        } catch (const DbError& e) {
            failed = e.description();
        }
    }
    if (failed) {
        // Returns before the success message; the error's description is shown after the fixed
        // text.
        MsgBox(QStringLiteral("结转操作没有完成，账套数据保持原样。\r\r") + *failed, MB::OKOnly | MB::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("结转操作成功！"));
}
