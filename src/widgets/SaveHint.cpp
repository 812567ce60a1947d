/*
 * Builds the saved-document hint window and the editing warning. ShowSavedHint returns at once
 * when the hint is switched off. Otherwise it runs MsgBoxOK modally, and the box's done() stores
 * the tick under chkID before the window closes.
 */
#include "widgets/SaveHint.h"

#include "core/App.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

MsgBoxOK::MsgBoxOK(Database& db, QWidget* parent) : FormDialog(parent), db(db)
{
    setObjectName(QStringLiteral("MsgBoxOK"));
    setWindowTitle(QStringLiteral(" 提示"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(45, 45));
    Image1->setFixedSize(45, 45);

    Lab = new QLabel(QStringLiteral("文件信息"), this);
    Lab->setObjectName(QStringLiteral("Lab"));
    Lab->setWordWrap(true);

    Check1 = new QCheckBox(QStringLiteral("我知道了，不需要再提示"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    Command1 = new QPushButton(QStringLiteral("确  定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Accept, Esc's reject and the close button all end in done(), so the tick is stored however
    // the window closes.
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Lab, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addStretch();
    bottom->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

void MsgBoxOK::done(int result)
{
    if (Check1->isChecked()) {
        // A failing store is only shown to the user; the window still closes with the result it
        // was given.
        try {
            RememberSavedHintOff(db, chkID);
        } catch (const DbError& e) {
            MsgBox(e.description());
        }
    }
    QDialog::done(result);
}

void ShowSavedHint(App& app)
{
    if (SavedHintOff(app.CurrentDatabase))
        return;
    // The box lives on this stack frame: exec() returns after done(), and the box goes when this
    // function returns.
    MsgBoxOK box(app.CurrentDatabase, QApplication::activeWindow());
    SetMessageText(box.Lab,
                   QStringLiteral("单据保存成功！\r\r但是现在单据并没有正式生效，\r\r必须经过[审核]操作，单据才正式生效并更新库存！"));
    box.exec();
}

void WarnEditing()
{
    MsgBox(QStringLiteral("正在有数据被编辑,现在退出会造成本次编辑的数据丢失。\r\r请您首先点击窗口左上角[保存]或[取消]菜单结束本次编辑。"));
}
