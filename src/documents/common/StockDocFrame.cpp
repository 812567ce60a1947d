// The controls of the stock-document window: menus, the list and detail
// pages, the header, the line grid with its editor overlay, the quick-entry
// strip and the footer, with their names and connections, and how the grids'
// columns share the window's width. The line grid, its editor and the
// quick-entry strip are the line editor's (LineEditor).

#include "core/App.h"
#include "core/SqlText.h"
#include "documents/common/StockDocForm.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BackColour.h"
#include "widgets/CloseWhileEditingGuard.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EditFocusColour.h"
#include "widgets/EnterAsTab.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/GridBehaviours.h"
#include "widgets/TypedList.h"
#include "widgets/WidgetHooks.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The buttons of the tab strip's row as designed: previous/next and the line import.
constexpr int BrowseButtonWidth = 1215;
constexpr int ImportButtonWidth = 1695;
constexpr int ButtonHeight = 300;
// The unit picker button lies inside the right end of the unit combo.
constexpr int UnitPickerWidth = 255;
// The quick-entry strip's top and height.
constexpr int StripTop = 8;
constexpr int StripHeight = 270;

void place(QWidget* w, const QRect& twips)
{
    PlaceTwips(w, twips.left(), twips.top(), twips.width(), twips.height());
}

}  // namespace

void StockDocForm::buildFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    buildMenus(bar);
    layout->setMenuBar(bar);

    // Below the menus every control stands where it was designed (placeFrame).
    m_surface = new QWidget(this);
    layout->addWidget(m_surface);
    m_tabs = named(new QTabBar(m_surface), QStringLiteral("TabS"));
    m_tabs->setExpanding(false);
    const QString noun = m_policy.texts.tabNoun.isEmpty() ? m_caption : m_policy.texts.tabNoun;
    m_tabs->addTab(noun + QStringLiteral("列表"));
    m_tabs->addTab(noun + QStringLiteral("明细"));
    m_pages = new QStackedWidget(m_surface);
    auto* listPage = new QWidget(m_pages);
    m_gd = named(new Grid(listPage), QStringLiteral("GD"));
    // The detail page is a frame whose caption tells while a document is being read.
    m_frm = named(new QGroupBox(m_pages), QStringLiteral("Frm"));
    m_pages->addWidget(listPage);
    m_pages->addWidget(m_frm);
    buildDetail();

    m_cmDan[0] = named(new QPushButton(QStringLiteral("上一单↑"), m_surface), QStringLiteral("CmDan0"));
    m_cmDan[1] = named(new QPushButton(QStringLiteral("下一单↓"), m_surface), QStringLiteral("CmDan1"));
    m_cmdFexcel = named(new QPushButton(QStringLiteral("Excel数据导入↓"), m_surface), QStringLiteral("CmdFexcel"));
    // The quick-entry strip stands in the tab strip's row, at its right end.
    m_lines->strip()->setParent(m_surface);
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmDan[0], m_cmDan[1], m_cmdFexcel, m_lines->strip()})
        w->hide();
    // The previous and next buttons are flat and pale green (&HC0FFC0), darker while pressed.
    for (QPushButton* b : m_cmDan)
        SetBackColour(b, QColor(0xC0, 0xFF, 0xC0));
    OnResize(m_surface, [this] { placeFrame(); });
    // The places reckoned from the outer frame follow it once it is known.
    OnFrameKnown(this, [this] { placeFrame(); });

    // Right-click colours and copying on both grids, the column sort on the list.
    new GridContextMenu(m_app, m_gd, RowColourTarget::byColumn(QStringLiteral("TB1"), QStringLiteral("F1"), m_gd, 0));
    new GridContextMenu(m_app, m_lines->GdMx(),
                        RowColourTarget{QStringLiteral("TB11"),
                                        {QStringLiteral("F0"), QStringLiteral("F1"), QStringLiteral("Oid")},
                                        [this](int row) {
                                            return QVariantList{DocLoadedNumber,
                                                                m_lines->GdMx()->textMatrix(row, 0), row};
                                        },
                                        // A line is found by its place, which a save elsewhere may have moved.
                                        [this] {
                                            return LineColourRefusal(m_app.CurrentDatabase, DocLoadedNumber,
                                                                     m_shown ? m_shown->loadedStamp : QByteArray());
                                        }});
    // Entering a cell of either grid widens its column to the cell's text, never narrower.
    new GridColumnAutoWiden(m_app, m_gd);
    new GridColumnAutoWiden(m_app, m_lines->GdMx());
    auto* sort = new ColumnSortMenu(m_gd, [](int c) {
        return c == 5 ? ColumnSortMenu::Kind::Number : c <= 7 ? ColumnSortMenu::Kind::Text : ColumnSortMenu::Kind::None;
    }, 3);
    // The list has no totals row: a note beginning with "合计" is sorted like any other.
    sort->sortEveryRow();
    new StatusPanelRestore(m_app, this);
    new CloseWhileEditingGuard(this);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) { selectTab(i); });
    connect(m_cmdFexcel, &QPushButton::clicked, this, &StockDocForm::CmdFexcel_Click);
    connect(m_cmDan[0], &QPushButton::clicked, this, [this] { moveDocument(-1); });
    connect(m_cmDan[1], &QPushButton::clicked, this, [this] { moveDocument(1); });
    connect(m_gd, &Grid::rowColChanged, this, [this](int row, int) {
        DocListRow = row;
        if (!m_opening)
            ShowListStatus();
    });
    connect(m_gd, &Grid::doubleClicked_, this, [this](int row, int) {
        DocListRow = row;
        m_tabs->setCurrentIndex(1);
    });
}

void StockDocForm::watchHeaderBox(QWidget* box)
{
    new EditFocusColour(box, [this] { return Edstu != 0; }, m_tabs);
}

void StockDocForm::addHeaderControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            watchHeaderBox(box);
            // Enter in its boxes moves on as in the header's own.
            box->installEventFilter(this);
            m_rowBoxes.append(box);
        }
        m_ownHeader.append(w);
    }
    orderTabs();
}

// The keyboard walks the detail tab as it reads: the header (number, date, the
// unit and its picker, the extra item, a kind's own rows), the lines and the
// quick-entry strip, then the footer. Hidden controls are passed over as Tab
// passes them.
void StockDocForm::orderTabs()
{
    QList<QWidget*> order{m_txt[0], m_txt[1], m_dtp, m_txt[2], m_cmbLB, m_cmdQGys, m_txt[8]};
    for (QWidget* w : m_ownHeader)
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    order.append(m_lines->GdMx());
    for (QWidget* w : m_lines->strip()->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    order << m_txt[5] << m_txt[7] << m_cmbK << m_txt[3] << m_txt[4] << m_txt[6];
    SetTabChain(order);
}

void StockDocForm::buildMenus(QMenuBar* bar)
{
    auto action = [&](const QString& name, const QString& text, void (StockDocForm::*slot)()) {
        QAction* a = named(new QAction(text, this), name);
        bar->addAction(a);
        // A command's messages stand over this window, whichever window is active.
        if (slot)
            connect(a, &QAction::triggered, this, [this, slot] {
                const MessageScope command(this);
                (this->*slot)();
            });
        return a;
    };
    m_menuAdd = action(QStringLiteral("Menu_Add"), QStringLiteral("&A.增加"), &StockDocForm::addDocument);
    m_menuEdit = action(QStringLiteral("Menu_edit"), QStringLiteral("&E.修改"), &StockDocForm::editDocument);
    m_menuDel = action(QStringLiteral("Menu_del"), QStringLiteral("&D.删除"), &StockDocForm::deleteDocument);
    m_menuOk = action(QStringLiteral("Menu_Ok"), QStringLiteral("&C.审核"), &StockDocForm::auditDocuments);
    m_menuNoOk = action(QStringLiteral("Menu_noOk"), QStringLiteral("&X.撤销审核"), &StockDocForm::unauditDocument);
    m_menuQuery = action(QStringLiteral("Menu_query"), QStringLiteral("&Q.查找"), &StockDocForm::Menu_query_Click);
    m_menuTE = action(QStringLiteral("Menu_TE"), QStringLiteral("&T.导出"), &StockDocForm::Menu_TE_Click);
    auto* print = new QMenu(QStringLiteral("&P.打印"), this);
    m_menuPrint = print->menuAction();
    m_menuPrint->setObjectName(QStringLiteral("Menu_print"));
    bar->addMenu(print);
    for (int i = 0; i < m_policy.print.plans.size(); ++i) {
        QAction* a = named(new QAction(m_policy.print.plans[i].menuCaption, this), QStringLiteral("Menu_prn%1").arg(i));
        print->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            const MessageScope command(this);
            printDocument(i + 1);
        });
        m_menuPrn << a;
    }
    m_menuSave = action(QStringLiteral("Menu_save"), QStringLiteral("&S.保存"), &StockDocForm::saveDocument);
    m_menuCancel = action(QStringLiteral("Menu_cancel"), QStringLiteral("&C.取消"), &StockDocForm::cancelEdit);
    m_menuReturn = action(QStringLiteral("Menu_Return"), QStringLiteral("&R.返回"), nullptr);
    connect(m_menuReturn, &QAction::triggered, this, &QWidget::close);
    m_menuSave->setVisible(false);
    m_menuCancel->setVisible(false);
}

void StockDocForm::buildDetail()
{
    const StockDocDesign& design = m_policy.design;
    m_frmTop = named(new QWidget(m_frm), QStringLiteral("FrmTop"));
    m_frmBtm = named(new QWidget(m_frm), QStringLiteral("FrmBtm"));
    m_headerTwips = design.header;
    // The number, the date, the unit and the extra item head the document; the rest is its footer.
    const auto onHeader = [this](int label) { return label <= 2 || label == 9 ? m_frmTop : m_frmBtm; };
    for (int i = 0; i < 10; ++i) {
        QLabel* label = named(new QLabel(onHeader(i)), QStringLiteral("Lab%1").arg(i));
        // A caption ends by its box; the settlement text begins where the settlement combo does.
        label->setAlignment(Qt::AlignVCenter | (i == 8 ? Qt::AlignLeft : Qt::AlignRight));
        place(label, design.labels[size_t(i)]);
        m_lab[size_t(i)] = label;
    }
    for (int i = 0; i < 9; ++i) {
        const QString name = m_policy.texts.boxNames.value(i);
        QLineEdit* box = named(new QLineEdit(onHeader(i == 8 ? 9 : i)),
                               name.isEmpty() ? QStringLiteral("Txt%1").arg(i) : name);
        // Locked while browsing; an edit unlocks the boxes it lets the operator type into.
        box->setReadOnly(true);
        place(box, design.boxes[size_t(i)]);
        m_txt[size_t(i)] = box;
    }
    if (m_policy.texts.boxMaxLength > 0)
        for (QLineEdit* box : m_txt)
            box->setMaxLength(m_policy.texts.boxMaxLength);
    m_txt[0]->setMaxLength(25);
    m_txt[6]->setMaxLength(200);
    m_lab[0]->setText(m_policy.texts.numberLabel);
    m_lab[1]->setText(m_policy.texts.dateLabel);
    m_lab[2]->setText(m_policy.texts.unitLabel);
    m_lab[3]->setText(QStringLiteral("录入员"));
    m_lab[4]->setText(QStringLiteral("审核人"));
    m_lab[5]->setText(m_policy.texts.amountLabel);
    m_lab[6]->setText(QStringLiteral("附注"));
    m_lab[7]->setText(m_policy.texts.paidLabel);
    // The settlement text as designed, until a document's settlement is shown in it.
    m_lab[8]->setText(QStringLiteral("余额记入应收款"));

    // The date picker lies over the date box, 150 twips wider; the unit combo in the unit
    // box's place with its picker button inside its right end; the settlement combo where
    // the settlement text stands.
    m_dtp = named(new QDateEdit(QDate::currentDate(), m_frmTop), QStringLiteral("DTP1"));
    m_dtp->setCalendarPopup(true);
    m_dtp->setDisplayFormat(DateTextFormat());
    const QRect date = design.boxes[1];
    PlaceTwips(m_dtp, date.left(), date.top(), date.width() + 150, date.height());
    m_cmbLB = named(new QComboBox(m_frmTop), QStringLiteral("CmbLB"));
    // A typed unit is looked up by the save, never added to the items.
    MakeTypedList(m_cmbLB);
    const QRect unit = design.boxes[2];
    place(m_cmbLB, unit);
    m_cmdQGys = named(new QPushButton(QStringLiteral("…"), m_frmTop), QStringLiteral("CmdQGys"));
    m_cmdQGys->setToolTip(m_policy.texts.unitPickerToolTip);
    PlaceTwips(m_cmdQGys, unit.left() + unit.width() - UnitPickerWidth, unit.top() + 20, UnitPickerWidth,
               unit.height() - 40);
    m_cmdQGys->raise();
    m_cmbK = named(new QComboBox(m_frmBtm), QStringLiteral("CmbK"));
    place(m_cmbK, design.labels[8]);

    m_lines = new LineEditor(m_app, m_policy, *this, this, m_frm);

    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbLB, m_cmbLB->lineEdit(), m_cmbK, m_dtp})
        w->installEventFilter(this);
    for (QLineEdit* box : m_txt) {
        box->installEventFilter(this);
        watchHeaderBox(box);
    }
    connect(m_dtp, &QDateEdit::dateChanged, this, &StockDocForm::dateChanged);
    connect(m_txt[0], &QLineEdit::editingFinished, this, &StockDocForm::numberEdited);
    for (int i : {5, 7})
        connect(m_txt[size_t(i)], &QLineEdit::textChanged, this, [this] {
            if (Edstu != 0 && !m_filling)
                FillSettlementCombo(BoxValue(m_txt[7]->text()) == 0 ? 0 : m_cmbK->currentIndex());
        });
    connect(m_cmbK, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_lab[8]->setText(m_cmbK->itemText(i));
    });
    connect(m_cmdQGys, &QPushButton::clicked, this, &StockDocForm::CmdQGys_Click);
    orderTabs();
}

void StockDocForm::setHeaderHeight(int twips)
{
    m_headerTwips.setHeight(twips);
    placeFrame();
}

bool StockDocForm::extraItemShown() const
{
    return !m_lab[9]->text().isEmpty();
}

void StockDocForm::fitHeaderToExtraItem()
{
    // Without an extra item the header ends a little after the unit box, and the lines
    // below it take the room.
    const QRect unit = m_policy.design.boxes[2];
    m_headerTwips.setWidth(extraItemShown() || fixedUnit() ? m_policy.design.header.width()
                                                           : unit.left() + unit.width() + m_policy.design.afterUnit);
    placeFrame();
}

void StockDocForm::placeFrame()
{
    const StockDocDesign& design = m_policy.design;
    // W is the window's outer width, its frame's border included; the buttons and the strip
    // at the tab strip's right stand at W less their widths and margins on the surface, which
    // starts at the window's own left edge, as every other place of the window is reckoned.
    const int W = Twips(OuterSize(this).width());
    const int b = BrowseButtonWidth;
    PlaceTwipsIfItFits(m_cmDan[0], W - 2 * b - 300, design.browseTop, b, ButtonHeight);
    PlaceTwipsIfItFits(m_cmDan[1], W - b - 300, design.browseTop, b, ButtonHeight);
    // The tab strip spans the window; below its tabs is its client area, where the list
    // and the detail frame stand.
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(0, 0, m_surface->width(), tabHeight);
    m_pages->setGeometry(0, tabHeight, m_surface->width(), std::max(0, m_surface->height() - tabHeight));
    const int CW = Twips(m_pages->width());
    const int CH = Twips(m_pages->height());
    PlaceTwipsIfItFits(m_gd, 0, 0, CW - 100, CH - 400);

    const QSize top = m_headerTwips;
    const QSize bottom = design.footer;
    // Centred to the nearest whole twip, a half going to the even neighbour (157.5 gives 158).
    const auto centred = [CW](int width) { return int(std::nearbyint((CW - width) / 2.0)); };
    PlaceTwipsIfItFits(m_frmTop, centred(top.width()), design.headerTop, top.width(), top.height());
    PlaceTwipsIfItFits(m_frmBtm, centred(bottom.width()), CH - bottom.height() - 400, bottom.width(), bottom.height());
    PlaceTwipsIfItFits(m_lines->GdMx(), 80, top.height() + design.linesGap, CW > top.width() ? CW - 100 : top.width(),
                CH - top.height() - bottom.height() - design.linesRest);
    if (const auto& place = design.cellEditor)
        m_lines->setCellEditorOffset(QPoint(place->left, top.height() > 1000 ? place->tallTop : place->top));

    QWidget* strip = m_lines->strip();
    int stripRight = W - 200;
    if (m_app.ExcelLineImport == 1) {
        PlaceTwipsIfItFits(m_cmdFexcel, W - ImportButtonWidth - 200, 0, ImportButtonWidth, ButtonHeight);
        stripRight = W - ImportButtonWidth - 200 - 100;
    }
    PlaceTwipsIfItFits(strip, stripRight - design.stripWidth, StripTop, design.stripWidth, StripHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmDan[0], m_cmDan[1], m_cmdFexcel, strip})
        w->raise();
    fitColumns();
}

QSize StockDocForm::sizeHint() const
{
    const int menus = layout() && layout()->menuBar() ? layout()->menuBar()->sizeHint().height() : 0;
    const QSize design(Px(m_policy.design.windowWidth),
                       menus + m_tabs->sizeHint().height() + Px(m_policy.design.detailHeight));
    // The list's columns are shares of its width; the lines need the width at which theirs
    // show their texts within their shares.
    const int lines = m_linesWidthHint + Px(100);
    return {std::max(design.width(), lines), design.height()};
}

int StockDocForm::linesShowingWidth()
{
    // The lines' columns are shares of the grid's width, none narrower than its share (its
    // heading and texts may widen it): the least grid width at which every column shows its
    // texts within its share is found by trying widths as the lines would be laid out at
    // each; then the lines are laid out again as they stand.
    Grid* grid = m_lines->GdMx();
    const auto fits = [&](int width) { return grid->wantedColumnsWidth() <= m_lines->fitColumns(Twips(width)); };
    int narrow = Px(m_policy.design.header.width());
    int wide = 4 * narrow;
    int found = wide;
    if (fits(narrow)) {
        found = narrow;
    } else if (fits(wide)) {
        while (wide - narrow > 1) {
            const int mid = (narrow + wide) / 2;
            (fits(mid) ? wide : narrow) = mid;
        }
        found = wide;
    }
    fitColumns();
    return found;
}

void StockDocForm::fitColumns()
{
    // The list's columns 0 to 6 take a seventh of its width each (less the kind's margin);
    // where the kind says so, the note takes a quarter of it while the amount is hidden.
    // The lines' columns take their shares of the line grid's width.
    const int W = Twips(m_gd->width());
    const bool wideNote = m_policy.texts.wideNoteWithoutAmount && !listShowsAmount();
    const int seventh = int(std::nearbyint(W / 7.0)) - m_policy.design.listColumnLess;
    for (int c = 0; c < std::min(7, m_gd->cols()); ++c)
        if (m_gd->colEnterable(c))
            m_gd->setColWidth(c, c == 6 && wideNote ? int(std::nearbyint(W / 4.0)) : seventh);
    m_lines->fitColumns(Twips(m_lines->GdMx()->width()));
}
