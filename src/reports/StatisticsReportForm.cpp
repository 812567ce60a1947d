#include "reports/StatisticsReportForm.h"

#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/Permissions.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "forms/ReportFilters.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "print/Primitives.h"
#include "reports/StockMovement.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"
#include "widgets/GridBehaviours.h"
#include "widgets/NoRightsRefusal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

StatisticsReportForm::StatisticsReportForm(App& a, StatMember member, QWidget* parent)
    : ReportForm(a, QString(), parent), m_row(StatMemberOf(member)), m_frameHeight(m_row.frame.height)
{
    setDesignSize(11880, 7590);
    // The frame spans the window's outer width less 200 twips (layoutWindow).
    placeByDesign([this] { layoutWindow(); }, 200);
    // Labels and boxes in 宋体 10.5 point, the picker buttons bold.
    QFont face(QStringLiteral("宋体"));
    face.setPointSizeF(10.5);
    Frm->setFont(face);
    Menu_TE = addMenuItem("Menu_TE", QStringLiteral("&T.导出"));
    Menu_print = MenuBar->addMenu(QStringLiteral("&P.打印"));
    Menu_print->setObjectName(QStringLiteral("Menu_print"));
    for (const StatPrintItem& p : m_row.prints.items) {
        QAction* item = Menu_print->addAction(QString::fromUtf8(p.caption));
        item->setObjectName(QString::fromLatin1(p.name));
        connect(item, &QAction::triggered, this, [this, p] { print(p); });
    }
    Menu_Return = addMenuItem("Menu_Return", QStringLiteral("&R.返回"));

    buildFilterFrame(face);

    const StatShape shape = m_row.shape;
    const int key = StatColumnOf(m_row, StatCell::Key);
    addPopup({QStringLiteral("TB11"), {QStringLiteral("SRT")}, [this, key](int row) {
                  return QVariantList{GD->textMatrix(row, key)};
              }});
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = shape.offLastRowAlways ? RecordStatusLine::Options::OffTotals::PreviousAlways
                                         : RecordStatusLine::Options::OffTotals::Previous;
    // The current row shows from its cell to the member's column (14; the
    // gross profit's 16, its profit), or from column 8 on back to column 0.
    o.rightCol = shape.selectedTo;
    o.middleCol = 8;
    o.emptyText = QStringLiteral("无信息");
    addStatusLine(o);
    setStatusAfterRun(StatusAfterRun::WithRecords);
    QList<int> numbers;
    for (int c = shape.firstNumber; c <= shape.lastNumber; ++c)
        numbers << c;
    setNumberColumns(numbers);
    m_sort = new ColumnSortMenu(GD, [shape, key](int c) {
        if (c >= shape.firstNumber && c <= shape.lastNumber)
            return ColumnSortMenu::Kind::Number;
        return c < key ? ColumnSortMenu::Kind::Text : ColumnSortMenu::Kind::None;
    }, 4);

    connect(m_types, qOverload<int>(&QComboBox::activated), this, [this] { chooseType(); });
    connect(Menu_TE, &QAction::triggered, this, [this, shape] {
        QList<int> exported;
        for (int c = shape.firstExported; c <= shape.lastExported; ++c)
            exported << c;
        exportGrid(exported);
    });
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);
    setPictureGoodsColumn(shape.goods);

    FillCategoryCombo();
    const ReportPeriod p = ReportStartDate(app.ReportStartDay, QDate::currentDate());
    DTP0->setDate(p.from);
    DTP1->setDate(p.to);
    // Opens at the size it is designed at, or wider where its filter frame's
    // design needs it (the statements' and the gross profit's run button
    // ends at 12975 twips); laid out once shown in its frame (placeByDesign),
    // as a layout before would read the bare size as the outer one and could
    // narrow the run button for good.
    resize(sizeHint());
}

void StatisticsReportForm::setMode(const QString& mode)
{
    whoami = mode;
    const StatMode info = StatModeOf(m_row.member, mode);
    StatWord = info.word;
    StatKind = info.kind;
    m_items = StatTypeItems(m_row.member, whoami, app.Menus, app.CurrentDatabase);
    m_types->clear();
    for (const StatTypeItem& item : m_items)
        m_types->addItem(item.text);
    if (!m_items.empty())
        m_types->setCurrentIndex(int(m_items.size()) - 1);
    chooseType();
    // A type box of the member's own (the gross profit's) leaves the units alone: they
    // are its types' customers, listed once as the window opens.
    if (m_row.boxes.ownTypeBox && !m_items.empty())
        fillUnitList(m_items.front().unitKind);
    if (const int setting = m_row.boxes.extraItemSetting) {
        // The member's documents name their extra header item in a setting of their own.
        QString caption;
        try {
            caption = SettingText(app.CurrentDatabase, setting);
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("读取附加项目名称失败：") + e.description(), MB::Information, QStringLiteral("提示"));
        }
        LabOD->setText(caption);
        FitLabelToCaption(LabOD);
        LabOD->setVisible(!caption.isEmpty());
        TxtOD->setVisible(!caption.isEmpty());
    }
    // The document lists open captioned with their mode's word ("入库统计"),
    // whatever type the list of types chose; choosing one names it.
    setWindowTitle(info.caption.isEmpty() ? StatWord + QStringLiteral("统计") : info.caption);
    Menu_print->setEnabled(StatMayPrint(m_row.member, StatKind, viewer()));
    ShowPrices = true;
    m_hasBuilt = false;
    Run();
}

const StatTypeItem* StatisticsReportForm::chosenItem() const
{
    const int i = m_types->currentIndex();
    return i >= 0 && i < int(m_items.size()) ? &m_items[size_t(i)] : nullptr;
}

void StatisticsReportForm::chooseType()
{
    const StatTypeItem* item = chosenItem();
    if (!item)
        return;
    if (StatModeOf(m_row.member, whoami).caption.isEmpty())
        setWindowTitle((item->text.startsWith(QStringLiteral("所有")) ? item->text.mid(2) : item->text) +
                       QStringLiteral("统计"));
    LabOD->setText(item->extraCaption);
    FitLabelToCaption(LabOD);
    LabOD->setVisible(!item->extraCaption.isEmpty());
    TxtOD->setVisible(!item->extraCaption.isEmpty());
    if (item->extraCaption.isEmpty()) {
        TxtOD->clear();
    } else {
        placeExtraItemBox();
    }
    if (GD->rows() > 0)
        GD->setTextMatrix(0, 2, item->extraCaption);
    layoutColumns();
    if (!m_row.boxes.ownTypeBox)
        fillUnitList(item->unitKind);
}

// The unit box lists "所有单位" and the units of the kind, the first chosen.
void StatisticsReportForm::fillUnitList(int unitKind)
{
    CmbF3->clear();
    CmbF3->addItem(QStringLiteral("所有单位"));
    try {
        CmbF3->addItems(StatUnitItems(app.CurrentDatabase, unitKind));
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::Information, QStringLiteral("提示"));
    }
    CmbF3->setCurrentIndex(0);
}

void StatisticsReportForm::pickUnit()
{
    const StatTypeItem* item = chosenItem();
    // Without a document type in use there are no counter-parties to pick from.
    if (!item)
        return;
    const QString picked = PickUnit(app, this, item->unitKind, QStringLiteral("相关单位列表"), false);
    if (UnitChosen(picked))
        CmbF3->setEditText(picked);
    CmbF3->setFocus();
}

void StatisticsReportForm::FillCategoryCombo()
{
    CmbLB->clear();
    CmbLB->addItem(QStringLiteral("所有") + app.GoodsTerm);
    try {
        CmbLB->addItems(CategoryFilterItems(app.CurrentDatabase));
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::Information, QStringLiteral("提示"));
    }
    CmbLB->setCurrentIndex(0);
}

void StatisticsReportForm::SetupStatsGrid()
{
    GD->clear();
    GD->setFixedRows(1);
    GD->setCols(int(m_row.columns.size()));
    GD->setRows(2);
    GD->setHeaders(StatHeaders(m_row.member, StatWord, LabOD->text(), app.GoodsTerm, app.HpsxName));
    for (int c = 0; c < GD->cols(); ++c)
        GD->setFixedAlignment(c, Qt::AlignCenter);
    layoutColumns();
}

StatViewer StatisticsReportForm::viewer() const
{
    return {app.WithPrices != 0, app.CanSeeCost != 0, app.CanSeeProfit != 0};
}

bool StatisticsReportForm::amountsHidden() const
{
    return StatAmountsHidden(m_row.member, StatKind, m_hasBuilt ? &m_built : chosenItem(), viewer());
}

void StatisticsReportForm::layoutColumns()
{
    const StatShape& shape = m_row.shape;
    // The widths are reckoned in twips, shares of the grid's whole width each
    // to the nearest twip, and a column that takes another's room takes its
    // twips: each width turns into pixels once, when it is set.
    const int width = Twips(GD->width());
    const int w = qMax(Grid::pixelsToTwips(40), qRound(width / 13.0));
    const int narrow = qMax(Grid::pixelsToTwips(40), qRound(width / 14.0));
    QList<int> twips(GD->cols());
    for (int c = 0; c < twips.size(); ++c)
        twips[c] = shape.narrowFrom >= 0 && c >= shape.narrowFrom ? narrow : w;
    const auto set = [&twips](int c, int t) {
        if (c >= 0 && c < twips.size())
            twips[c] = t;
    };
    for (int c : shape.alwaysHidden)
        set(c, 0);
    set(2, LabOD->text().isEmpty() ? 0 : w);
    // The unit of measure takes half a column; an attribute value a whole one.
    const bool attribute = !app.HpsxName.isEmpty() && m_row.showsAttribute;
    if (!attribute)
        set(shape.measure, qRound(w / 2.0));
    if (amountsHidden()) {
        for (int i = 0; i < shape.hiddenWithAmounts.size(); ++i) {
            const int c = shape.hiddenWithAmounts[i];
            if (const int wider = shape.widenedByHidden.value(i, -1); wider >= 0 && c < twips.size())
                set(wider, twips.value(wider) + twips[c]);
            set(c, 0);
        }
    }
    for (int c = 0; c < twips.size(); ++c)
        GD->setColWidth(c, twips[c]);
}

bool StatisticsReportForm::generate()
{
    return BuildStatsList();
}

bool StatisticsReportForm::BuildStatsList()
{
    const StatTypeItem* item = chosenItem();
    m_hasBuilt = item != nullptr;
    if (item)
        m_built = *item;
    // Prices and amounts follow the type the list is built for; the columns follow them at
    // once, whether or not the build finds anything.
    ShowPrices = !amountsHidden();
    layoutColumns();

    StatFilter f;
    f.member = m_row.member;
    f.kind = StatKind;
    f.docTypes = item ? item->names : QStringList();
    const QString unit = CmbF3->currentText().trimmed();
    CmbF3->setEditText(unit);
    if (!unit.isEmpty() && !unit.startsWith(QStringLiteral("所有")))
        f.unit = CodeOfItem(unit, {.leadingPointIsCode = true});
    if (!CmbLB->currentText().startsWith(QStringLiteral("所有")))
        f.category = CodeOfItem(CmbLB->currentText().trimmed(), {.leadingPointIsCode = true});
    f.goods = Txt->text().trimmed();
    f.orderNo = TxtOD->isHidden() ? QString() : TxtOD->text().trimmed();
    if (m_folded.unfolded()) {
        f.name = TxtF2->text();
        f.spec = TxtF5->text();
        f.measure = TxtF4->text();
        f.docNo = TxtF0->text();
        f.note = TxtF10->text();
        f.remark = TxtF9->text();
    }
    if (TxtSX)
        f.attribute = SqlSafe(TxtSX->text());
    f.from = DTP0->date();
    f.to = DTP1->date();

    StatView view;
    view.priceFormat = app.PriceFormat;
    view.amountFormat = app.AmountFormat;
    view.hpsxName = app.HpsxName;
    StatGrid grid;
    try {
        ListStatGrid(app.CurrentDatabase, f, view, grid);
    } catch (const DbError&) {
        // The lines read before the failure stay listed, without a totals row; they
        // show once the failure is told.
        m_totals.clear();
        if (grid.rows > 0) {
            GD->setRedraw(false);
            showRows(grid, grid.rows);
        }
        throw;
    }
    m_totals = grid.totals;
    if (grid.rows == 0)
        return true;
    showRows(grid, grid.rows + 1);
    GD->setCurrent(1, 0);
    ShowStatsStatus();
    layoutColumns();
    return true;
}

void StatisticsReportForm::showRows(StatGrid& grid, int rows)
{
    GD->load(rows, StatColumnCount(m_row.member), std::move(grid.cells));
    for (const StatRowColours& c : grid.colours)
        PaintRowColours(GD, c.row + 1, c.back, c.fore);
}

void StatisticsReportForm::ShowStatsStatus()
{
    if (m_status)
        m_status->update();
}

PrintJob StatisticsReportForm::printJob(StatPrintKind kind) const
{
    std::vector<QStringList> rows;
    // The rows above the totals row (or the blank row of an empty list); a build that
    // failed part way left neither.
    const bool partial = m_totals.isEmpty() && !GD->textMatrix(GD->rows() - 1, 0).isEmpty();
    const int end = partial ? GD->rows() : GD->rows() - 1;
    for (int r = 1; r < end; ++r) {
        QStringList cells;
        for (int c = 0; c < GD->cols(); ++c)
            cells << GD->textMatrix(r, c);
        rows.push_back(cells);
    }
    StatPrintContext c;
    c.caption = windowTitle();
    c.unitHeader = GD->textMatrix(0, 3);
    c.unitName = UnitName(app.CurrentDatabase, CmbF3->currentText());
    c.fromDate = DateText(DTP0->date());
    c.toDate = DateText(DTP1->date());
    c.amountsHidden = amountsHidden();
    StatViewer withPrices = viewer();
    withPrices.withPrices = true;
    c.amountsForbidden = StatAmountsHidden(m_row.member, StatKind, m_hasBuilt ? &m_built : chosenItem(), withPrices);
    c.priceFormat = app.PriceFormat;
    c.amountFormat = app.AmountFormat;
    return StatPrint(m_row.member, kind, rows, m_totals, c);
}

void StatisticsReportForm::print(const StatPrintItem& item)
{
    if (item.printerFirst && NoPrinter(1))
        return;
    const bool inboundSide = StatKind == DocKind::Inbound || StatKind == DocKind::SupplierReturn;
    if (item.needsRight && !RequireRight(app, inboundSide ? RightInbound : RightOutbound, RightItem3))
        return;
    if (GD->rows() < 3 || GD->textMatrix(1, 0).isEmpty()) {
        MsgBox(QStringLiteral("无数据可打印！"), MB::Information, QStringLiteral("提示"));
        return;
    }
    PlistPrint job(app);
    job.take(printJob(item.kind));
    job.show(this);
}

// ------------------------------------------------------------------ members

Lst::Lst(App& app, QWidget* parent, const QString& mode) : StatisticsReportForm(app, StatMember::Lst, parent)
{
    setMode(mode);
}

DZLst::DZLst(App& app, QWidget* parent, const QString& mode) : StatisticsReportForm(app, StatMember::DZLst, parent)
{
    setMode(mode);
}

CBLst::CBLst(App& app, QWidget* parent) : StatisticsReportForm(app, StatMember::CBLst, parent)
{
    setMode(QString::fromLatin1(StatMemberOf(StatMember::CBLst).modes.front().whoami));
}

MLLst::MLLst(App& app, QWidget* parent) : StatisticsReportForm(app, StatMember::MLLst, parent), CmbDan(m_types)
{
    setMode(QString::fromLatin1(StatMemberOf(StatMember::MLLst).modes.front().whoami));
}

C3::C3(App& app, QWidget* parent) : StatisticsReportForm(app, StatMember::C3, parent)
{
    setMode(QString::fromLatin1(StatMemberOf(StatMember::C3).modes.front().whoami));
}
