/*
 * Builds the about dialog and the helpers it uses for its title, version and mail link. The
 * constructor lays out a title drawn twice to form a shadow, the edition name, the program name
 * and version, and a row of three clickable labels. Each label forwards its click to a hidden push
 * button, and those buttons lead to the website, mail and close actions. The hidden buttons also
 * take the dialog's default and cancel roles. Both actions hand a link to OpenDocument.
 */
#include "shell/AboutUS.h"

#include "core/App.h"
#include "platform/Shell.h"
#include "widgets/LabelButton.h"

#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString ProgramName = QStringLiteral("Vorlixstore");

}  // namespace

QString ProgramVersion()
{
    // QStringLiteral needs VX_VERSION to expand to a string literal, so the version is fixed when
    // the program is built.
    return QStringLiteral(VX_VERSION);
}

// Example: "Vorlix仓库管理系统" has 12 characters and drops "系统" to give 10; that is still over 9, so it
// drops "管理" and ends as "Vorlix仓库".
QString AboutTitle(const QString& appTitle)
{
    QString t = appTitle;
    if (t.size() > 9)
        t.remove(QStringLiteral("系统"));
    if (t.size() > 9)
        t.remove(QStringLiteral("管理"));
    return t;
}

QString AboutMailLink(const QString& appTitle, const QString& editionName)
{
    // No address of our own to offer: the user's mail program asks for one.
    return QStringLiteral("mailto:?subject=关于") + appTitle +
           QStringLiteral(" Ver") + editionName + QStringLiteral("&body=您好！");
}

AboutUS::AboutUS(App& app, QWidget* parent) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("AboutUS"));
    setWindowTitle(QStringLiteral("Vorlix系列管理软件"));

    const QString title = AboutTitle(app.AppTitle);
    QFont big(QStringLiteral("KaiTi"));
    big.setPointSize(20);
    big.setBold(true);
    // Both labels get the same text and font, so they have the same size; only their colours, set
    // below, tell front from shadow.
    for (int i = 0; i < 2; ++i) {
        Lab[i] = new QLabel(title, this);
        Lab[i]->setObjectName(QStringLiteral("Lab%1").arg(i));
        Lab[i]->setFont(big);
    }
    Lab[0]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    Lab[1]->setStyleSheet(QStringLiteral("color: rgb(160, 160, 160);"));
    Labver = new QLabel(app.EditionName, this);
    Labver->setObjectName(QStringLiteral("Labver"));

    // The title with its grey shadow one pixel right of and below it.
    auto* titleBox = new QWidget(this);
    // titleBox has no layout, so the moves below keep their positions.
    Lab[0]->setParent(titleBox);
    Lab[1]->setParent(titleBox);
    Lab[0]->adjustSize();
    Lab[1]->adjustSize();
    Lab[1]->move(1, 1);
    Lab[0]->move(0, 0);
    // Lab[0] was created first and so lies below Lab[1]; raise puts the dark text over its shadow.
    Lab[0]->raise();
    // The extra pixel on each side leaves room for the shadow's offset, so it is not clipped.
    titleBox->setMinimumSize(Lab[0]->width() + 1, Lab[0]->height() + 1);

    // The program's name and version; no contact data is made up.
    const QString shown[6] = {QStringLiteral("程序：") + ProgramName, QStringLiteral("版本：") + ProgramVersion()};
    auto* lines = new QVBoxLayout;
    // Only the first two entries of shown are set and the other four are empty strings, so LB2 to
    // LB5 are hidden but still take part in the layout.
    for (int i = 0; i < 6; ++i) {
        LB[i] = new QLabel(shown[i], this);
        LB[i]->setObjectName(QStringLiteral("LB%1").arg(i));
        LB[i]->setVisible(!shown[i].isEmpty());
        lines->addWidget(LB[i]);
    }

    const char* const captions[3] = {"访问网站", "发送邮件", "返回系统"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The push buttons stay hidden; the label buttons forward their clicks to them, so mouse and
    // keyboard reach the same slots.
    for (int i = 0; i < 3; ++i) {
        Cmd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Cmd[i]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        Cmd[i]->setVisible(false);
        Labcmd[i] = new LabelButton(QString::fromUtf8(captions[i]), this);
        Labcmd[i]->setObjectName(QStringLiteral("Labcmd%1").arg(i));
        buttons->addWidget(Labcmd[i]);
        QPushButton* cmd = Cmd[i];
        connect(Labcmd[i], &LabelButton::clicked, cmd, &QPushButton::click);
    }
    Command1 = new QPushButton(QStringLiteral("返回"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setVisible(false);
    connect(Cmd[0], &QPushButton::clicked, this, &AboutUS::visitWebsite);
    connect(Cmd[1], &QPushButton::clicked, this, &AboutUS::sendMail);
    connect(Cmd[2], &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    // As in the login window, the hidden Cmd[2] takes Enter (accept) and Command1 takes Esc
    // (reject).
    setOffstageDefaultButton(Cmd[2]);
    setOffstageCancelButton(Command1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleBox, 0, Qt::AlignHCenter);
    layout->addWidget(Labver, 0, Qt::AlignRight);
    layout->addLayout(lines);
    layout->addLayout(buttons);
}

void AboutUS::visitWebsite()
{
    // The constructor leaves linkstr empty; the caller sets it after construction.
    OpenDocument(linkstr);
}

void AboutUS::sendMail()
{
    // The subject uses the full AppTitle read at click time, not the shortened title the window
    // shows.
    OpenDocument(AboutMailLink(app.AppTitle, app.EditionName));
}
