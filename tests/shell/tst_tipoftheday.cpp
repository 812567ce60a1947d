/*
 * Qt Test cases for the tip-of-the-day window frmTip and for ReadTipsFile. Tips come from
 * Learn.dat in the program folder, one tip per CR LF line, written here in GB18030. The tests
 * cover the explanation shown when the file is missing and the design text kept when it is empty.
 * They also check that opening the window turns the startup switch back on, and that the switch is
 * stored under the executable's own name.
 */
#include "core/App.h"
#include "support/TestPaths.h"
#include "core/Startup.h"
#include "shell/TipOfTheDay.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"
#include "platform/SystemInfo.h"
#include "platform/UserSettings.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

namespace {

void writeTips(const QString& folder, const QString& text)
{
    // `folder` must end with a separator. A failed QVERIFY only returns from this helper, but the
    // failure is still recorded for the test.
    QFile f(folder + QStringLiteral("Learn.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder encode("GB18030");
    f.write(encode(text));
}

}  // namespace

class TestTipOfTheDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFileExplains();
    void emptyFileKeepsDesignText();
    void oneLineComesAgain();
    void linesAreTipsEmptyOnesIncluded();
    void openingTurnsStartupDisplayOnAgain();
    void eachEditionKeepsItsOwnSwitch();
    void shippedTipsRead();
};

void TestTipOfTheDay::missingFileExplains()
{
    FreshAccountSet set;
    frmTip w(set.app());
    const QString text = w.lblTipText->text();
    QVERIFY(text.startsWith(QStringLiteral("文件 Learn.dat 没有被找到吗? ")));
    QVERIFY(text.contains(QStringLiteral("创建文本文件名为 Learn.dat 使用记事本每行写一条提示。 然后将它存放在应用程序所在的目录 ")));
    // Its two CR LF pairs show as two line breaks: one empty line between the sentences.
    QCOMPARE(text.split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("文件 Learn.dat 没有被找到吗? "), QString(),
                          QStringLiteral("创建文本文件名为 Learn.dat 使用记事本每行写一条提示。 然后将它存放在应用程序所在的目录 ")}));
    // With no file there is no next tip, so the explanation stays.
    w.cmdNextTip->click();
    QCOMPARE(w.lblTipText->text(), text);
}

void TestTipOfTheDay::emptyFileKeepsDesignText()
{
    FreshAccountSet set;
    // An empty file gives zero tips, and the label keeps its design-time text.
    writeTips(set.programFolder(), QString());
    frmTip w(set.app());
    QCOMPARE(w.tipCount(), 0);
    QCOMPARE(w.lblTipText->text(), QStringLiteral("内容。。。。。。"));
}

void TestTipOfTheDay::oneLineComesAgain()
{
    FreshAccountSet set;
    // The trailing CR LF adds no empty tip, so the single tip repeats on every click.
    writeTips(set.programFolder(), QStringLiteral("审核后库存才会更新。\r\n"));
    frmTip w(set.app());
    QCOMPARE(w.tipCount(), 1);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.lblTipText->text(), QStringLiteral("审核后库存才会更新。"));
        w.cmdNextTip->click();
    }
}

void TestTipOfTheDay::linesAreTipsEmptyOnesIncluded()
{
    FreshAccountSet set;
    // The empty middle line counts as a tip of its own.
    writeTips(set.programFolder(), QStringLiteral("第一条\r\n\r\n第三条"));
    const std::optional<QStringList> tips = ReadTipsFile(set.programFolder() + QStringLiteral("Learn.dat"));
    QVERIFY(tips);
    QCOMPARE(*tips, (QStringList{QStringLiteral("第一条"), QString(), QStringLiteral("第三条")}));
    // A missing file or an empty path yields no list at all, which differs from an empty list.
    QVERIFY(!ReadTipsFile(set.programFolder() + QStringLiteral("nothing.dat")));
    QVERIFY(!ReadTipsFile(QString()));
}

void TestTipOfTheDay::openingTurnsStartupDisplayOnAgain()
{
    FreshAccountSet set;
    // Opening the window turns a switched-off startup display back on.
    SetTipsAtStartup(false);
    frmTip w(set.app());
    QVERIFY(w.chkLoadTipsAtStartup->isChecked());
    QVERIFY(TipsAtStartup());
    w.chkLoadTipsAtStartup->click();
    QVERIFY(!TipsAtStartup());
}

// The switch lives under the executable's name, section "Options": the other
// edition's switch (another executable) neither turns this one off nor is
// touched by it.
void TestTipOfTheDay::eachEditionKeepsItsOwnSwitch()
{
    FreshAccountSet set;
    const QString section = QStringLiteral("Options");
    const QString key = QStringLiteral("在启动时显示提示");
    // Another executable's name stands for the other edition.
    const QString otherEdition = ProgramName() + QStringLiteral("-sales");
    QVERIFY(!ProgramName().isEmpty());
    // With its own section deleted, this program reads the switch as on, whatever the other
    // edition stores.
    DeleteSetting(ProgramName(), section);
    SaveSetting(otherEdition, section, key, QStringLiteral("0"));
    QVERIFY(TipsAtStartup());

    frmTip w(set.app());
    w.resize(w.sizeHint());
    w.show();
    QCOMPARE(GetSetting(ProgramName(), section, key), QStringLiteral("1"));
    w.chkLoadTipsAtStartup->click();
    QCOMPARE(GetSetting(ProgramName(), section, key), QStringLiteral("0"));
    QVERIFY(!TipsAtStartup());
    QCOMPARE(GetSetting(otherEdition, section, key), QStringLiteral("0"));
    // Nothing is written under the fixed product name.
    QCOMPARE(GetSetting(QStringLiteral("Vorlixstore"), section, key), QString());

    // Turning the other edition back on leaves this one off.
    SaveSetting(otherEdition, section, key, QStringLiteral("1"));
    QVERIFY(!TipsAtStartup());
    DeleteSetting(otherEdition, section);
}

void TestTipOfTheDay::shippedTipsRead()
{
    const std::optional<QStringList> tips = ReadTipsFile(QStringLiteral(VX_SOURCE_DIR "/data/Learn.dat"));
    QVERIFY(tips);
    // The shipped file holds at least 10 tips, none empty, and none with U+FFFD, which shows
    // GB18030 decoding succeeded.
    QVERIFY(tips->size() >= 10);
    for (const QString& tip : *tips) {
        QVERIFY(!tip.isEmpty());
        QVERIFY(!tip.contains(QChar(0xFFFD)));
    }
}

VX_REGISTER_TEST(TestTipOfTheDay)
#include "tst_tipoftheday.moc"
