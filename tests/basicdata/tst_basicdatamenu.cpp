/*
 * Checks that the basic-data menu items open their windows as subwindows of an MDI area, one
 * window per item, and that a window editing a record refuses to close. MdiFrame stands in as the
 * main window: the test points the app's MainWindow at it, registers the windows, opens them by
 * menu name, then points MainWindow back at the fixture's frame.
 */
#include "RecordFixture.h"

#include "basicdata/Register.h"
#include "core/WindowRegistry.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The basic-data menu items open their windows modeless inside the main window, one instance each.
class TestBasicDataMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemsOpenOneWindowEach();
};

namespace {

class MdiFrame : public StatusFrame {
public:
    QWidget* widget() override { return &area; }
    QMdiArea* mdiArea() override { return &area; }
    // The main window's way of taking child windows into its MDI area and
    // bringing them to the front (shell/MForm).
    bool addChildWindow(QWidget* window) override
    {
        QMdiSubWindow* sub = area.addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Queued, so the subwindow closes only after its widget has finished being destroyed.
        QObject::connect(window, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        sub->show();
        area.setActiveSubWindow(sub);
        return true;
    }
    bool raiseChildWindow(QWidget* window) override
    {
        // Only widgets added through addChildWindow have a QMdiSubWindow parent; any other widget
        // gets false.
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (!sub)
            return false;
        sub->showNormal();
        area.setActiveSubWindow(sub);
        return true;
    }
    QMdiArea area;
};

}  // namespace

void TestBasicDataMenu::itemsOpenOneWindowEach()
{
    RecordBooks set;
    MdiFrame frame;
    frame.area.resize(1000, 700);
    frame.area.show();
    set.app().MainWindow = &frame;
    RegisterBasicDataWindows(set.app().Windows);
    // Menu_AA1 comes twice: the second choice brings back the open A2 instead of adding one, so
    // four subwindows remain and A2 ends up active.
    for (const char* item : {"Menu_AA0", "Menu_AA1", "Menu_AA2", "Menu_AA4", "Menu_AA1"})
        QVERIFY(OpenWindow(set.app(), QString::fromLatin1(item)));
    QStringList names;
    for (QMdiSubWindow* sub : frame.area.subWindowList())
        names << sub->widget()->objectName();
    QCOMPARE(names, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A12"), QStringLiteral("A3")}));
    QCOMPARE(frame.area.activeSubWindow()->widget()->objectName(), QStringLiteral("A2"));

    // Closing a window that is editing is refused, through the subwindow too.
    QMdiSubWindow* first = frame.area.subWindowList().first();
    MessageScript msgs;
    Trigger(first->widget(), "Menu_Add");
    msgs.expect(QStringLiteral("正在有数据被编辑"));
    first->close();
    QCOMPARE(frame.area.subWindowList().size(), 4);
    Trigger(first->widget(), "Menu_cancel");
    first->close();
    // Flushing deferred deletes removes the closed subwindow from subWindowList before it is
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(frame.area.subWindowList().size(), 3);
    frame.area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // MainWindow must not keep pointing at frame, which is destroyed when this scope ends.
    set.app().MainWindow = &set.frame;
}

VX_REGISTER_TEST(TestBasicDataMenu)
#include "tst_basicdatamenu.moc"
