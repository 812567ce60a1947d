/*
 * Builds and runs the modal tip window. ShowTipOfTheDay creates a frmTip over the main window's
 * widget. Its constructor lays out the lamp, caption, tip text and buttons, then calls LoadTips,
 * which reads the file through ReadTipsFile, appends the lines to Tips and shows one through
 * nextTip. nextTip stores a random 1-based position in CurrentTip, and DisplayCurrentTip reads
 * Tips at CurrentTip - 1, so the two must keep that offset. The start-up check box writes through
 * SetTipsAtStartup on each toggle.
 */
#include "shell/TipOfTheDay.h"

#include "core/App.h"
#include "core/Files.h"
#include "core/MainFrame.h"
#include "core/Startup.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString TipsFile = QStringLiteral("Learn.dat");

// A small lamp, drawn rather than shipped.
QPixmap lampPicture()
{
    QPixmap pm(40, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 120, 0), 2));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(6, 2, 28, 28));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(13, 30, 14, 12));
    p.drawLine(QPointF(13, 36), QPointF(27, 36));
    return pm;
}

}  // namespace

void ShowTipOfTheDay(App& app)
{
    // The dialog is parented to the main window's widget when there is one, otherwise it stands
    // alone.
    frmTip w(app, app.MainWindow ? app.MainWindow->widget() : nullptr);
    // Blocks until the dialog is accepted; the dialog is destroyed on return.
    w.exec();
}

std::optional<QStringList> ReadTipsFile(const QString& path)
{
    if (path.isEmpty() || FileExists(path).isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is always read as GB18030, whatever the system's locale.
    QStringDecoder decode("GB18030");
    QString text = decode(f.readAll());
    // CRLF becomes LF before the split, so no tip keeps a trailing carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last tip; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Empty lines in the middle stay as tips. An empty file splits into one empty line, which is
    // removed, so it gives an empty list rather than nullopt.
    return lines;
}

frmTip::frmTip(App& app, QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("日积月累--Vorlix知识点滴"));

    imgDeng = new QLabel(this);
    imgDeng->setObjectName(QStringLiteral("imgDeng"));
    imgDeng->setPixmap(lampPicture());
    Label1 = new QLabel(QStringLiteral("您知道吗…"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    lblTipText = new QLabel(QStringLiteral("内容。。。。。。"), this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setMinimumSize(320, 110);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkLoadTipsAtStartup = new QCheckBox(this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    Label2 = new QLabel(QStringLiteral("每次启动系统时都自动显示一条"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(chkLoadTipsAtStartup);
    cmdNextTip = new QPushButton(QStringLiteral("下一条提示"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(lblTipText, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(imgDeng, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkLoadTipsAtStartup);
    bottom->addWidget(Label2);
    bottom->addStretch();
    bottom->addWidget(cmdNextTip);
    bottom->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // Connected before setChecked(true) below. Because the box starts unchecked, that call fires
    // toggled and stores the setting.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, [](bool on) { SetTipsAtStartup(on); });
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::nextTip);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Both roles: Enter and Esc close the window.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);

    // Opening the window turns the start-up display on again.
    chkLoadTipsAtStartup->setChecked(true);
    // When the file is missing or unreadable, Tips stays empty and the label shows how to create
    // the file; Next Tip then leaves that text in place.
    if (!LoadTips(app.AppFolder + TipsFile))
        SetMessageText(lblTipText, QStringLiteral("文件 ") + TipsFile + QStringLiteral(" 没有被找到吗? ") +
                                       QStringLiteral("\r\n\r\n") + QStringLiteral("创建文本文件名为 ") + TipsFile +
                                       QStringLiteral(" 使用记事本每行写一条提示。 ") +
                                       QStringLiteral("然后将它存放在应用程序所在的目录 "));
}

bool frmTip::LoadTips(const QString& path)
{
    const std::optional<QStringList> lines = ReadTipsFile(path);
    if (!lines)
        return false;
    // Appends, so a second LoadTips adds to the earlier tips rather than replacing them.
    Tips += *lines;
    nextTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    if (!Tips.isEmpty())
        lblTipText->setText(Tips.at(CurrentTip - 1));
}

void frmTip::nextTip()
{
    // With 5 tips, bounded(5) gives 0..4, so CurrentTip is 1..5, and the same tip may come twice
    // in a row. With no tips, qMax makes it bounded(1), so CurrentTip is 1 and DisplayCurrentTip
    // shows nothing.
    CurrentTip = int(QRandomGenerator::global()->bounded(qMax<int>(1, int(Tips.size())))) + 1;
    DisplayCurrentTip();
    // Runs pending events so the new text paints before the slot returns.
    QCoreApplication::processEvents();
}
