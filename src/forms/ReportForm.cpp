#include "forms/ReportForm.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "core/SqlText.h"
#include "exchange/GridExport.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "print/Primitives.h"
#include "widgets/BusyPointer.h"
#include "widgets/CancellableBusyPanel.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/NoRightsRefusal.h"
#include "widgets/PictureViewer.h"
#include "widgets/WidgetHooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

ReportForm::ReportForm(App& a, const QString& caption, QWidget* parent) : QWidget(parent), app(a)
{
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    root->addWidget(MenuBar);

    Frm = new QFrame(this);
    Frm->setObjectName(QStringLiteral("Frm"));
    Frm->setFrameShape(QFrame::StyledPanel);
    FrmLayout = new QGridLayout(Frm);
    root->addWidget(Frm);

    GD = new Grid(this);
    GD->setObjectName(QStringLiteral("GD"));
    // The members lay their columns out as shares of the grid's width, none narrower than
    // its share: the grid ends at the window's edge and scrolls when they are wider.
    root->addWidget(GD, 1);

    GD->viewport()->installEventFilter(this);
    // Columns reckoned from the outer width are laid out again once the frame is known.
    OnFrameKnown(this, [this] { layoutColumns(); });
    // The current row: a click on the totals row has already moved it to the
    // row before. A member whose totals row shows nothing takes the row under
    // the mouse instead.
    connect(GD, &Grid::doubleClicked_, this, [this](int, int) {
        if (m_pictureGoodsCol < 0)
            return;
        const int row = m_pictureRow == PictureRow::Current ? GD->row() : GD->mouseRow();
        const QString code = GD->textMatrix(row, m_pictureGoodsCol).trimmed();
        if (!code.isEmpty())
            ShowGoodsPicture(app, code, GD->textMatrix(row, m_pictureGoodsCol + 1));
    });
    new GridColumnAutoWiden(app, GD);
    new StatusPanelRestore(app, this);
}

QSize ReportForm::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!m_designSize.isEmpty())
        hint = hint.expandedTo({Grid::twipsToPixels(m_designSize.width()),
                                MenuBar->sizeHint().height() + Grid::twipsToPixels(m_designSize.height())});
    // A frame placed by design has no layout to ask for its room: it asks
    // for its shown controls, the rightmost ending 100 twips inside its edge
    // (a design wider than the window's would cut a run button).
    if (Client)
        if (const int right = frameContentsRight(); right > 0)
            hint.setWidth(std::max(hint.width(), right + Px(100 + m_frameRim)));
    return hint;
}

int ReportForm::frameContentsRight() const
{
    int right = 0;
    for (const QWidget* c : Frm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden())
            right = std::max(right, c->geometry().right() + 1);
    return right;
}

void ReportForm::placeByDesign(std::function<void()> layoutStep, int frameRimTwips)
{
    m_frameRim = frameRimTwips;
    auto* root = static_cast<QBoxLayout*>(layout());
    root->removeWidget(Frm);
    root->removeWidget(GD);
    delete FrmLayout;
    FrmLayout = nullptr;
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    root->addWidget(Client, 1);
    Frm->setParent(Client);
    GD->setParent(Client);
    Frm->show();
    GD->show();
    // Laid out on every resize of the area under the menu bar, and again once
    // the window system has framed the window: the layout reads its outer size.
    OnResize(Client, layoutStep);
    OnFrameKnown(this, std::move(layoutStep));
}

int ReportForm::gridHeightWithin(int top, int height) const
{
    return std::min(height, Twips(Client->height()) - top);
}

int ReportForm::widthWithin(int left, int width) const
{
    return std::min(width, Twips(Client->width()) - left);
}

QAction* ReportForm::addMenuItem(const char* name, const QString& caption)
{
    QAction* a = MenuBar->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void ReportForm::addPeriod(int row, int col, int toSpan)
{
    auto dateEdit = [&](const char* name) {
        auto* d = new QDateEdit(Frm);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(DateTextFormat());
        return d;
    };
    PeriodFrom = new QLabel(QStringLiteral("统计日期：由"), Frm);
    PeriodTo = new QLabel(QStringLiteral("至"), Frm);
    DTP0 = dateEdit("DTP0");
    DTP1 = dateEdit("DTP1");
    if (!FrmLayout)
        return;
    FrmLayout->addWidget(PeriodFrom, row, col);
    FrmLayout->addWidget(DTP0, row, col + 1);
    FrmLayout->addWidget(PeriodTo, row, col + 2);
    FrmLayout->addWidget(DTP1, row, col + 3, 1, toSpan);
}

QPushButton* ReportForm::addRunButton(const char* name, int row, int col, int rowSpan)
{
    RunButton = new QPushButton(QStringLiteral("生成报表↓"), Frm);
    RunButton->setObjectName(QString::fromLatin1(name));
    if (FrmLayout)
        FrmLayout->addWidget(RunButton, row, col, rowSpan, 1);
    connect(RunButton, &QPushButton::clicked, this, [this] {
        const MessageScope command(this);
        runClicked();
    });
    return RunButton;
}

void ReportForm::addBusyPanel()
{
    cancelfrm = new CancellableBusyPanel(this);
}

void ReportForm::addPopup(RowColourTarget target, GridContextMenu::CopyFrom from)
{
    new GridContextMenu(app, GD, std::move(target), from);
}

int ReportForm::outerWidthTwips() const
{
    return Twips(OuterSize(this).width());
}

void ReportForm::addStatusLine(const RecordStatusLine::Options& options)
{
    m_status = new RecordStatusLine(app, GD, options);
}

void ReportForm::Run(BusyPanel panel)
{
    const MessageScope command(this);
    if (m_running || (RunButton && !RunButton->isEnabled()))
        return;
    m_running = true;
    std::optional<BusyWindow> busy;
    if (cancelfrm) {
        if (RunButton)
            RunButton->setEnabled(false);
        Frm->setEnabled(false);
    } else {
        busy.emplace(this);
    }
    m_panelShown = cancelfrm && panel == BusyPanel::Shown;
    if (m_panelShown)
        // The panel's place counts from the top of the client area, below the menu bar.
        cancelfrm->start(m_busyCaption, QRect(GD->x(), MenuBar->geometry().bottom() + 1, GD->width(), GD->height()));
    // The status line follows the run's result, not the grid's emptying and filling.
    if (m_status)
        m_status->hold(true);
    setupGrid();
    bool whole = false;
    QString failure;
    try {
        whole = generate();
    } catch (const DbError& e) {
        failure = e.description();
        if (m_failureTold == FailureTold::WhileHeld)
            MsgBox(failure, MB::Information, QStringLiteral("提示"));
    }
    // The rows a failed run wrote show from here.
    if (!GD->redraw())
        GD->setRedraw(true);
    if (m_runHourglass) {
        m_runHourglass = false;
        QApplication::restoreOverrideCursor();
    }
    const bool empty = GD->rows() <= GD->fixedRows() + 1 && GD->textMatrix(GD->fixedRows(), 0).trimmed().isEmpty();
    if (!m_numberColumns.isEmpty())
        AlignTextAndNumbers(GD, m_numberColumns);
    if (m_panelShown) {
        m_panelShown = false;
        cancelfrm->finish();
        if (!m_laterBusyCaption.isEmpty())
            m_busyCaption = m_laterBusyCaption;
    }
    Frm->setEnabled(true);
    if (RunButton)
        RunButton->setEnabled(true);
    busy.reset();
    m_running = false;
    if (!failure.isEmpty() && m_failureTold == FailureTold::WhenReleased)
        MsgBox(failure, MB::Information, QStringLiteral("提示"));
    if (m_status) {
        m_status->hold(false);
        if (whole && (m_statusAfterRun == StatusAfterRun::Always ||
                      (m_statusAfterRun == StatusAfterRun::WithRecords && !empty)))
            m_status->update();
    }
    // The columns as this run laid them out, from the first: the window
    // widens to them (unless the clerk sized it) and shows the codes at the left.
    if (app.MainWindow)
        app.MainWindow->fitChildWindow(this);
    GD->showFirstColumn();
    m_ranHidden = !GD->isVisible();
    if (m_closeWhenDone)
        close();
}

void ReportForm::showRunHourglass()
{
    if (!m_running || m_runHourglass)
        return;
    m_runHourglass = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool ReportForm::keepGoing(const QString& progress)
{
    return !m_panelShown || cancelfrm->poll()(progress);
}

void ReportForm::setStatus(const QString& text)
{
    if (app.MainWindow)
        app.MainWindow->setStatusText(4, text);
}

bool ReportForm::readyToPrint()
{
    const MessageScope command(this);
    if (GD->textMatrix(GD->fixedRows(), 0).isEmpty()) {
        MsgBox(QStringLiteral("没有数据可打印！"), MB::Information, QString());
        return false;
    }
    return true;
}

bool ReportForm::mayPrint(int group)
{
    const MessageScope command(this);
    return RequireRight(app, group, RightItem3) && !NoPrinter(1);
}

void ReportForm::exportGrid(const QList<int>& numericColumns)
{
    const MessageScope command(this);
    SetExportColKinds(app, GD, numericColumns);
    ToExcel(app, GD, windowTitle(), QString(), QString(), GD->fixedRows(), this);
}

void ReportForm::printList(const ReportListPrint& p)
{
    const MessageScope command(this);
    if (!mayPrint(RightReports))
        return;
    const int first = GD->fixedRows();
    if (GD->textMatrix(first, 0).isEmpty()) {
        MsgBox(QStringLiteral("无数据可打印！"), MB::Information, QStringLiteral("提示"));
        return;
    }
    PlistPrint job(app);
    job.Pid = p.pid;
    job.RptFile = app.AppFolder + p.templateFile;
    const int last = GD->rows() - 1;
    job.setValue(QStringLiteral("Caption"), windowTitle());
    for (const ReportListPrint::Total& total : p.totals)
        job.setValue(total.name, GD->textMatrix(last, total.column));
    // Each row keyed by its grid row number, the skipped rows leaving gaps.
    job.KeyDigits = 4;
    for (int r = first; r < GD->rows(); ++r) {
        if (p.goodsRowsOnly && GD->textMatrix(r, 0).isEmpty())
            continue;
        QStringList t;
        for (int c = 0; c <= p.lastCol; ++c)
            t << GD->textMatrix(r, c);
        if (p.rowNumber)
            t << QString::number(r);
        job.addRowNumbered(r, t);
    }
    job.PrnSQL = QStringLiteral("select F1,F2,F4,F5,F3,F6,F7,F8,F9,F10,F11 from plist order by F0");
    job.show(this);
}

bool ReportForm::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the grid's width: laid out when the grid has its new
    // size (a window's own resize comes before its layout has resized the
    // grid when it is maximised in the main window).
    if (watched == GD->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    return QWidget::eventFilter(watched, event);
}

void ReportForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A grid whose current cell a run set while it was hidden scrolls to that cell when it
    // is shown; the window opened by a run shows the grid's first column.
    if (m_ranHidden) {
        m_ranHidden = false;
        GD->showFirstColumn();
    }
}

void ReportForm::closeEvent(QCloseEvent* event)
{
    // Closing during a run first stops a run that can be stopped; the window
    // closes when the run has let go.
    if (m_running) {
        m_closeWhenDone = true;
        if (m_panelShown)
            cancelfrm->CmdCancel->click();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
