/*
 * Checks CodeOfItem against a table of item texts and its three option flags, comparing each
 * result with the expected code. The rows fix the splitting rule: the code is the text before the
 * first point, and a text without a point is all code. A text that starts with a point gives no
 * code unless leadingPointIsCode is set; then the whole text is returned unsplit. With trimmed
 * set, blanks are cut before the leading point is looked for and again from the code. upperCase
 * turns the result to upper case.
 */
#include "core/CodeOfItem.h"
#include "support/TestRegistry.h"

#include <QTest>

// The code read back from a "code.name" item of a unit, category or
// operator combo box, under each rule its readers use.
class TestCodeOfItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void codeOfItem_data();
    void codeOfItem();
};

void TestCodeOfItem::codeOfItem_data()
{
    // Each row gives an item text, the three flags passed to CodeOfItem, and the code expected
    // back.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("trimmed");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<bool>("leadingPointIsCode");
    QTest::addColumn<QString>("code");
    // As shown: the text before the first ".".
    QTest::newRow("code.name") << "K01.甲公司" << false << false << false << "K01";
    QTest::newRow("no point: all code") << "K01" << false << false << false << "K01";
    QTest::newRow("name with points") << "K01.甲.公司 No.2" << false << false << false << "K01";
    QTest::newRow("no name") << "K01." << false << false << false << "K01";
    QTest::newRow("empty") << "" << false << false << false << "";
    // A lone point counts as a leading point, so by default it gives no code.
    QTest::newRow("point alone (the picker's empty row)") << "." << false << false << false << "";
    QTest::newRow("leading point: no code") << ".5" << false << false << false << "";
    QTest::newRow("leading point kept") << ".5" << false << false << true << ".5";
    QTest::newRow("point alone kept") << "." << false << false << true << ".";
    // A kept leading point stops any splitting, so later points stay in the code too.
    QTest::newRow("points after a kept leading one") << ".5.x" << false << false << true << ".5.x";
    // Blanks stay unless trimmed; trimmed, both the text and the code lose them.
    QTest::newRow("blanks kept") << " K01 .甲" << false << false << false << " K01 ";
    QTest::newRow("blanks trimmed") << " K01 .甲 " << true << false << false << "K01";
    QTest::newRow("trimmed code.name") << " 01.五金 " << true << false << true << "01";
    QTest::newRow("blanks only") << "   " << true << false << false << "";
    // Trimming comes before the leading-point check, so blanks in front do not hide the point.
    QTest::newRow("blanks before a leading point") << "  .5" << true << false << true << ".5";
    QTest::newRow("blanks before a point: no code") << "  .5" << true << false << false << "";
    QTest::newRow("tab and line break trimmed") << "\tK01\n" << true << false << false << "K01";
    // Typed in lower case: the code as stored.
    QTest::newRow("case kept") << "k01.甲" << true << false << false << "k01";
    // Trimming and upper case apply together: the leading blank goes and k01 becomes K01.
    QTest::newRow("upper case") << " k01.甲" << true << true << false << "K01";
    QTest::newRow("upper case, leading point kept") << ".k1" << true << true << true << ".K1";
}

void TestCodeOfItem::codeOfItem()
{
    QFETCH(QString, text);
    QFETCH(bool, trimmed);
    QFETCH(bool, upperCase);
    QFETCH(bool, leadingPointIsCode);
    QFETCH(QString, code);
    QCOMPARE(CodeOfItem(text, {.trimmed = trimmed, .upperCase = upperCase, .leadingPointIsCode = leadingPointIsCode}),
             code);
}

VX_REGISTER_TEST(TestCodeOfItem)
#include "tst_codeofitem.moc"
