/*
 * Checks CutTexts against single widgets built inside a 400 x 200 window. Each data row supplies a
 * builder that places a label, group box or tab bar, with or without room for its text, together
 * with the expected start of the one report, or an empty string for none. The window is shown and
 * exposed before CutTexts runs, so each widget has its real geometry and style.
 */
#include "support/ShownTexts.h"
#include "support/TestRegistry.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <functional>

// The check the window walks stand on: a text cut by its control is named,
// a text with room to spare is not.
class TestShownTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutTextsAreNamed_data();
    void cutTextsAreNamed();
};

using Build = std::function<void(QWidget*)>;
// Registers the builder type so that QTest::addColumn and QFETCH can carry it from row to row.
Q_DECLARE_METATYPE(Build)

void TestShownTexts::cutTextsAreNamed_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("cut");  // the start of the one cut named; "" for none
    const QString title = QStringLiteral("请选择帐套文件");
    QTest::newRow("label with room") << Build([](QWidget* w) {
        (new QLabel(QStringLiteral("货品编码"), w))->setGeometry(0, 0, 200, 20);
    }) << QString();
    QTest::newRow("label too narrow") << Build([](QWidget* w) {
        auto* l = new QLabel(QStringLiteral("货品编码"), w);
        l->setObjectName(QStringLiteral("Label1"));
        l->setGeometry(0, 0, 20, 20);
    }) << QStringLiteral("QLabel Label1 \"货品编码\"");
    QTest::newRow("frame with room for its title") << Build([title](QWidget* w) {
        (new QGroupBox(title, w))->setGeometry(0, 0, 300, 80);
    }) << QString();
    QTest::newRow("frame narrower than its title") << Build([title](QWidget* w) {
        auto* g = new QGroupBox(title, w);
        g->setObjectName(QStringLiteral("Frm"));
        g->setGeometry(0, 0, 40, 80);
    }) << QStringLiteral("QGroupBox Frm \"请选择帐套文件\"");
    QTest::newRow("tabs with room") << Build([](QWidget* w) {
        auto* tabs = new QTabBar(w);
        tabs->addTab(QStringLiteral("基本信息"));
        tabs->addTab(QStringLiteral("其他信息"));
        tabs->setGeometry(0, 0, 300, 24);
    }) << QString();
    QTest::newRow("tab lying past the strip's edge") << Build([](QWidget* w) {
        auto* tabs = new QTabBar(w);
        tabs->setObjectName(QStringLiteral("TabS"));
        // With scroll buttons off and no eliding, the second tab lies past the 100-pixel strip, so
        // only its caption is reported.
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
        tabs->addTab(QStringLiteral("基本信息"));
        tabs->addTab(QStringLiteral("其他信息"));
        tabs->setGeometry(0, 0, 100, 24);
    }) << QStringLiteral("QTabBar TabS \"其他信息\"");
    QTest::newRow("tab caption shortened") << Build([](QWidget* w) {
        auto* tabs = new QTabBar(w);
        tabs->setObjectName(QStringLiteral("TabS"));
        // With ElideRight, the single caption is shortened to fit 50 px, yet the report still
        // carries the full caption.
        tabs->setElideMode(Qt::ElideRight);
        tabs->addTab(QStringLiteral("基本信息和其他信息"));
        tabs->setGeometry(0, 0, 50, 24);
    }) << QStringLiteral("QTabBar TabS \"基本信息和其他信息\"");
}

void TestShownTexts::cutTextsAreNamed()
{
    QFETCH(Build, build);
    QFETCH(QString, cut);
    QWidget window;
    window.resize(400, 200);
    build(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    const QStringList found = CutTexts(&window);
    // An empty cut demands no report at all; otherwise exactly one is required, and only its start
    // is compared, so whatever follows the quoted text is free.
    if (cut.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(cut), qPrintable(found.first()));
    }
}

VX_REGISTER_TEST(TestShownTexts)
#include "tst_showntexts.moc"
