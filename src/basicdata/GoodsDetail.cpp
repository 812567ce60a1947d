/*
 * Builds and drives the detail page of the goods window: 16 boxes (box 6 a multi-line remark, the
 * others line edits) with their labels, the category and unit choosers, the stock box, the picture
 * controls, the code options and a product structure editor, each placed at its design twips.
 * settle adapts the page once to the account's settings and the operator's rights. ShowGoodsRecord
 * fills it from a list row plus facts read from the database. EnterEditMode and LeaveEditMode
 * switch between browsing and editing. input() gathers the boxes for the save and applyOutcome
 * writes the cleaned values back. Edstu (0 while browsing, 1 while adding) gates picture import,
 * the pinyin code and the opening-figure arithmetic.
 */
#include "basicdata/GoodsDetail.h"

#include "basicdata/GoodsList.h"
#include "basicdata/PictureImport.h"
#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "core/Kinds.h"
#include "basicdata/RkPrice.h"
#include "core/Permissions.h"
#include "basicdata/StructureEditor.h"
#include "core/App.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"
#include "widgets/NumberBox.h"
#include "widgets/PictureViewer.h"
#include "widgets/WidgetHooks.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/TypedList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Indexed by label number. Label 12 is left empty here because settle and ChK_Click write its text
// from the window's words.
const char* const Captions[17] = {"编码",     "品名",       "所属类别", "计量单位", "规格型号", "当前库存均价",
                                  "备注",     "销售参考价", "库存底限", "库存上限", "初始数量", "初始金额",
                                  "",         "入库参考价", "费用率",   "供应商",   "存放位置"};

// Design rectangles of the boxes on the frame, in twips, with the label that
// captions each; a box 330 twips high unless given.
struct Place {
    // Index for box(), so 6 means the remark editor.
    int txt;
    // Index into Lab; labels 0 and 1 are placed separately by placeCodeAndNameLabels.
    int lab;
    int left;
    int top;
    int width;
    int height = 330;
};
// From box 12 on, box and label numbers part: box 13 (fee rate) takes label 14, box 12 (inbound
// reference price) takes label 13, and box 14 (location) takes label 16.
constexpr Place Places[] = {
    {0, 0, 1260, 360, 2040},    {1, 1, 4440, 360, 4695},    {2, 2, 1260, 831, 2040},     {4, 4, 4440, 831, 2520},
    {3, 3, 8070, 831, 1080},    {8, 8, 1260, 1302, 1080},   {9, 9, 4440, 1302, 1080},    {10, 10, 1260, 1800, 1080},
    {11, 11, 4440, 1800, 1080}, {5, 5, 8070, 1785, 1080},   {13, 14, 1260, 2280, 1080},  {12, 13, 4440, 2280, 1080},
    {7, 7, 8070, 2265, 1080},   {6, 6, 1260, 2760, 4365, 795}, {14, 16, 8070, 2760, 3550}, {15, 15, 8070, 3225, 3550}};
// TxtSL is not one of box(i), so its indices are unused; only its rectangle is read.
constexpr Place StockPlace{-1, -1, 8070, 1302, 1080};
// The code and name labels stand at their own lefts, which the code options
// swap; the other labels end just before their boxes.
constexpr int CodeLabelLeft = 690;
constexpr int NameLabelLeft = 3900;
constexpr int LabelGap = 60;
// The remark box as wide as the frame's boxes reach, or beside the location
// and supplier boxes when either shows.
constexpr int RemarkWide = 10365;
constexpr int RemarkBeside = 4245;
// The structure grid below the composite box; it keeps 600 twips free under it.
constexpr int StructureLeft = 120;
constexpr int StructureTop = 4140;
constexpr int StructureWidth = 11535;
constexpr int StructureBottomMargin = 600;
// Its cell editor stands on the frame this far from its cell's place within
// the grid (the grid's place as the frame was designed): 100 twips right of
// the cell and 80 above it where the grid stands now.
constexpr int StructureEditorLeft = 220;
constexpr int StructureEditorTop = 4060;
// The picture buttons.
constexpr int PictureLeft = 9360;
constexpr int PictureButtonTop = 2280;
constexpr int PictureButtonWidth = 1095;

// Places `label` level with `box`, its text ending just before it.
void placeLabelBefore(QLabel* label, const QWidget* box)
{
    // The label is at least 1140 twips wide, wider if its text needs it. For the category box at
    // 1260 twips, a 1140-twip label runs from 60 to 1200, leaving the 60-twip gap.
    const int width = std::max(Px(1140), label->sizeHint().width());
    label->setGeometry(box->x() - Px(LabelGap) - width, box->y(), width, Px(330));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

GoodsDetail::GoodsDetail(App& app_, const QString& theHname_, QWidget* parent)
    : QWidget(parent), app(app_), theHname(theHname_)
{
    setObjectName(QStringLiteral("Frm"));
    build();
}

QSize GoodsDetail::sizeHint() const
{
    // The fixed design size; the structure grid's initial height is taken from the same 5940.
    return TwipsRect(0, 0, 11775, 5940).size();
}

void GoodsDetail::build()
{
    // There are 17 labels for 16 boxes: label 16 captions the location box (box 14).
    for (int i = 0; i < 17; ++i) {
        Lab[i] = new QLabel(QString::fromUtf8(Captions[i]), this);
        Lab[i]->setObjectName(QStringLiteral("Lab%1").arg(i));
    }
    // The remark holds several lines, wrapped at the box's width.
    Txt6 = new QPlainTextEdit(this);
    // Tab leaves the remark instead of typing a tab character.
    Txt6->setTabChangesFocus(true);
    LimitTextLength(Txt6, 3000);
    for (int i = 0; i < 16; ++i) {
        if (i != 6) {
            Txt[i] = new QLineEdit(this);
            Txt[i]->setMaxLength(49);
        }
        QWidget* b = box(i);
        b->setObjectName(QStringLiteral("Txt%1").arg(i));
        QPalette blue = b->palette();
        blue.setColor(QPalette::Text, Qt::blue);
        b->setPalette(blue);
        // Browsing, only the code box accepts typing; EnterEditMode unlocks the rest.
        setBoxReadOnly(i, i != 0);
    }
    // The code takes one character more than the other line boxes, which build set to 49 just
    // above.
    Txt[0]->setMaxLength(50);
    // Cost, sale price, stock limits, opening quantity and amount, reference price and fee rate
    // take numbers.
    for (int i : {5, 7, 8, 9, 10, 11, 12, 13})
        new NumberBox(Txt[i]);
    CmbLB = new QComboBox(this);
    CmbLB->setObjectName(QStringLiteral("CmbLB"));
    MakeTypedList(CmbLB);
    // The choosers stay hidden until editing, when they cover boxes 2 and 3 (see their geometry
    // below).
    CmbLB->hide();
    CmbDW = new QComboBox(this);
    CmbDW->setObjectName(QStringLiteral("CmbDW"));
    MakeTypedList(CmbDW);
    CmbDW->hide();
    TxtSL = new QLineEdit(this);
    TxtSL->setObjectName(QStringLiteral("TxtSL"));
    TxtSL->setReadOnly(true);
    EnterAsTab(TxtSL);
    LabSL = new QLabel(QStringLiteral("当前存量"), this);
    LabSL->setObjectName(QStringLiteral("LabSL"));
    LabPrice = new QLabel(QStringLiteral("当前设置：销售价格=成本价格 x 1"), this);
    LabPrice->setObjectName(QStringLiteral("LabPrice"));
    LabPrice->setStyleSheet(QStringLiteral("color: grey"));
    ChK = new QCheckBox(this);
    ChK->setObjectName(QStringLiteral("ChK"));
    ChK->setEnabled(false);
    CmdCopy = new QPushButton(QStringLiteral("根据其它") + app.ProductTerm + QStringLiteral("构成表复制"), this);
    CmdCopy->setObjectName(QStringLiteral("CmdCopy"));
    CmdCopy->hide();
    CmdQGys = new QPushButton(QStringLiteral("…"), this);
    CmdQGys->setObjectName(QStringLiteral("CmdQGys"));
    CmdQGys->setToolTip(QStringLiteral("查找货品编码资料"));
    CmdQGys->hide();
    Opt0 = new QRadioButton(QStringLiteral("按成本价合计"), this);
    Opt0->setObjectName(QStringLiteral("Opt0"));
    Opt1 = new QRadioButton(QStringLiteral("按销售价合计"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    // Sale basis is the default; settle switches to cost basis when the operator may see costs.
    Opt1->setChecked(true);
    const char* const bm[3] = {"以品名的拼音缩写做为编码", "连续增加货品时自动生成流水编码", "保存后自动增加下一条"};
    for (int i = 0; i < 3; ++i) {
        ChkBM[i] = new QCheckBox(QString::fromUtf8(bm[i]), this);
        ChkBM[i]->setObjectName(QStringLiteral("ChkBM%1").arg(i));
        ChkBM[i]->hide();
        // Each option's index is captured so one handler serves all three.
        connect(ChkBM[i], &QCheckBox::clicked, this, [this, i] { ChkBM_Click(i); });
    }
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img"));
    Img->setAlignment(Qt::AlignCenter);
    Img->setFrameShape(QFrame::Box);
    OnDoubleClick(Img, [this] { Img_DblClick(); });
    LabInfo = new QLabel(NoPictureText, this);
    LabInfo->setObjectName(QStringLiteral("LabInfo"));
    LabInfo->setWordWrap(true);
    cmdOpen = new QPushButton(QStringLiteral("导入图片"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->hide();
    CmdShow = new QPushButton(QStringLiteral("查看图片"), this);
    CmdShow->setObjectName(QStringLiteral("CmdShow"));
    Structure = new StructureEditor(app, this);
    Structure->theHname = theHname;
    // These callbacks read the page's live state on every call, so the editor always sees the
    // current mode and code.
    Structure->editing = [this] { return Edstu != 0; };
    Structure->productCode = [this] { return Txt[0]->text(); };
    Structure->hide();

    // Every control stands where the frame was designed; only the structure
    // grid follows the frame's height.
    for (const Place& p : Places)
        PlaceTwips(box(p.txt), p.left, p.top, p.width, p.height);
    // Labels 0 and 1 are skipped here because their lefts move when the code options swap code and
    // name.
    for (const Place& p : Places)
        if (p.lab > 1)
            placeLabelBefore(Lab[p.lab], box(p.txt));
    placeCodeAndNameLabels();
    // The choosers take the exact rectangles of the category and unit boxes they replace while
    // editing.
    CmbLB->setGeometry(Txt[2]->geometry());
    CmbDW->setGeometry(Txt[3]->geometry());
    PlaceTwips(TxtSL, StockPlace.left, StockPlace.top, StockPlace.width, StockPlace.height);
    placeLabelBefore(LabSL, TxtSL);
    // The search button sits inside the right end of the supplier box (8070 + 3550 = 11620 twips).
    PlaceTwips(CmdQGys, 11345, 3263, 255, 255);
    // The price note lies under the remark box where the two meet.
    PlaceLabelTwips(LabPrice, 1800, 3120, 2790, 180);
    // Where the price note overlaps the remark box (2760 to 3555 twips), the remark lies over it.
    LabPrice->lower();
    PlaceTwips(ChK, 270, 3713, 285, 285);
    Lab[12]->move(Px(600), Px(3765));
    PlaceTwips(CmdCopy, 2880, 3668, 2895, 375);
    for (auto [option, left] : {std::pair{Opt0, 8160}, std::pair{Opt1, 9600}}) {
        option->move(Px(left), Px(3733));
        option->resize(option->sizeHint());
    }
    PlaceTwips(Img, PictureLeft, 360, 2 * PictureButtonWidth, 795);
    PlaceTwips(LabInfo, PictureLeft, 1200, 2 * PictureButtonWidth, 1035);
    LabInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(cmdOpen, PictureLeft, PictureButtonTop, PictureButtonWidth, 330);
    placePictureButtons();
    // At design size this gives 5940 − 4140 − 600 = 1200 twips of grid.
    PlaceTwips(Structure, StructureLeft, StructureTop, StructureWidth, 5940 - StructureTop - StructureBottomMargin);
    Structure->setCellEditorOffset(this, QPoint(StructureEditorLeft, StructureEditorTop));
    // A frame resized to 7000 twips high asks for 7000 − 4140 − 600 = 2260 twips of grid.
    OnResize(this, [this] {
        PlaceTwipsIfItFits(Structure, StructureLeft, StructureTop, StructureWidth,
                           Twips(height()) - StructureTop - StructureBottomMargin);
    });
    // Clicks on the two labels are the left button's.
    OnClick(Lab[12], [this] {
        // Browsing, the label does nothing; editing, it flips the check box, whose toggled signal
        // runs ChK_Click.
        if (Edstu != 0)
            ChK->setChecked(!ChK->isChecked());
    });
    OnClick(Lab[13], [this] {
        // Without a code there is no history to show; the rights check is passed on to the history
        // window.
        if (!Txt[0]->text().isEmpty())
            ShowRkPriceHistory(app, SqlSafe(Txt[0]->text()), HasRight(app, RightBasicData, RightItem2), window());
    });
    // Watches hover on label 13 so eventFilter can underline it like a link.
    Lab[13]->installEventFilter(this);
    // Enter in a chooser moves on; the choosers are editable, so their text
    // boxes see the key first.
    for (QComboBox* c : {CmbLB, CmbDW}) {
        // Both the chooser and its line edit are filtered, because an editable chooser delivers
        // keys to its line edit.
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    // Only the inbound reference price's label answers the mouse: it opens the
    // price history. The fee rate's label beside it opens nothing, so it
    // promises nothing either.
    Lab[13]->setToolTip(QStringLiteral("点击这里查看历史参考价"));
    Lab[13]->setCursor(Qt::PointingHandCursor);

    // Connected to toggled, so every change of the check state, by code or by click, re-lays the
    // structure part.
    connect(ChK, &QCheckBox::toggled, this, &GoodsDetail::ChK_Click);
    // Drives the pinyin code made from the name.
    connect(Txt[1], &QLineEdit::textChanged, this, &GoodsDetail::nameChanged);
    connect(Txt[10], &QLineEdit::textChanged, this, &GoodsDetail::openingChanged);
    connect(Txt[11], &QLineEdit::textChanged, this, &GoodsDetail::openingChanged);
    connect(cmdOpen, &QPushButton::clicked, this, &GoodsDetail::Img_DblClick);
    connect(CmdShow, &QPushButton::clicked, this, &GoodsDetail::CmdShow_Click);
    connect(CmdCopy, &QPushButton::clicked, this, &GoodsDetail::CmdCopy_Click);
    connect(CmdQGys, &QPushButton::clicked, this, &GoodsDetail::CmdQGys_Click);
    // Switching basis reloads the structure totals only while browsing; editing fixes cost basis
    // and disables sale basis.
    connect(Opt0, &QRadioButton::clicked, this, [this] { if (Edstu == 0) LoadBomGrid(Txt[0]->text()); });
    connect(Opt1, &QRadioButton::clicked, this, [this] { if (Edstu == 0) LoadBomGrid(Txt[0]->text()); });
    // The clicked cell is ignored; the picture shown is the one for the structure editor's current
    // line, and only if that line has a part code.
    connect(Structure->gdMx(), &Grid::doubleClicked_, this, [this](int, int) {
        const int r = Structure->curMxR();
        const QString code = Structure->gdMx()->textMatrix(r, 0);
        if (!code.isEmpty())
            ShowGoodsPicture(app, code, Structure->gdMx()->textMatrix(r, 1));
    });

    // The pinyin table is read once. When it cannot be loaded, the pinyin-code option stays
    // disabled.
    pinyinLoaded = pinyin.load(PinyinTable::filePath(app.AppFolder));
    ChkBM[0]->setEnabled(pinyinLoaded);
}

void GoodsDetail::settle(bool supplierMenuVisible, const QString& attributeName)
{
    const Database& db = app.CurrentDatabase;
    // All optional boxes start hidden; the checks below show only those the settings call for.
    for (int i : {10, 11, 12, 13, 14, 15}) {
        Txt[i]->hide();
    }
    for (int i : {10, 11, 13, 14, 15, 16})
        Lab[i]->hide();
    // The supplier box needs both the setting at 1 and a visible supplier menu.
    fixedSupplier = SettingValue(db, SetFixedSupplier) == 1 &&
                    supplierMenuVisible;
    Txt[15]->setVisible(fixedSupplier);
    Lab[15]->setVisible(fixedSupplier);
    CmdQGys->setEnabled(fixedSupplier);
    Lab[16]->setText(attributeName);
    Txt[14]->setVisible(!attributeName.isEmpty());
    Lab[16]->setVisible(!attributeName.isEmpty());
    // Placed again because the label's text, and so its width, has just changed.
    placeLabelBefore(Lab[16], Txt[14]);
    // The remark stays 4245 twips wide when a box at 8070 twips shows beside it. Otherwise it is
    // 10365 wide and ends at 11625, level with those boxes' right edge.
    Txt6->resize(Px(fixedSupplier || !attributeName.isEmpty() ? RemarkBeside : RemarkWide), Txt6->height());
    // Opening quantity and amount: shown, and typed only while adding (or by "001").
    for (int i : {10, 11}) {
        // Shown in every configuration; EnterEditMode decides whether they can be typed in.
        Txt[i]->show();
        Lab[i]->show();
    }
    if (app.WithPrices != 0) {
        // A price the operator may not see shows "*" for every character,
        // not the round dot a desktop style may mask with.
        auto mask = [](QLineEdit* box) {
            box->setEchoMode(QLineEdit::Password);
            box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        };
        if (!app.CanSeeCost) {
            mask(Txt[5]);
            mask(Txt[11]);
            Opt0->setEnabled(false);
        }
        if (!app.CanSeeProfit) {
            mask(Txt[7]);
            Opt1->setEnabled(false);
        }
        LabPrice->setText(QStringLiteral(" "));
    } else {
        // Without prices the cost, sale price and opening amount disappear together with their
        // labels and the price note.
        for (QWidget* w : std::initializer_list<QWidget*>{Lab[5], Lab[7], Txt[5], Txt[7], LabPrice, Lab[11], Txt[11]})
            w->hide();
    }
    // The parts window never offers a structure, even when parts and structures are in use.
    compositeAllowed = PartsAndStructuresInUse(db) && theHname != app.PartTerm;
    ChK->setVisible(compositeAllowed);
    Lab[12]->setVisible(compositeAllowed);
    Lab[12]->setText(QStringLiteral("该") + theHname + QStringLiteral("由其它") + app.PartTerm + QStringLiteral("组成"));
    Lab[12]->adjustSize();
    if (app.isWarehouseEdition()) {
        // The warehouse edition never shows the sale price.
        Lab[7]->hide();
        Txt[7]->hide();
    }
    if (app.CanSeeCost)
        Opt0->setChecked(true);
    // The reference price shows only with the inbound reference setting, and the fee rate only in
    // the products window when cost-plus-fee pricing is also on.
    if (app.InboundRefPrice == 1) {
        Lab[13]->show();
        Txt[12]->show();
        if (theHname == app.ProductTerm && app.CostPlusFeePrice == 1) {
            Lab[14]->show();
            Txt[13]->show();
        }
    }
}

QWidget* GoodsDetail::box(int i) const
{
    // The cast gives both branches of the conditional the same pointer type.
    return i == 6 ? static_cast<QWidget*>(Txt6) : Txt[size_t(i)];
}

void GoodsDetail::setBoxReadOnly(int i, bool readOnly)
{
    if (i == 6)
        Txt6->setReadOnly(readOnly);
    else
        Txt[size_t(i)]->setReadOnly(readOnly);
}

void GoodsDetail::placeCodeAndNameLabels()
{
    for (auto [label, left] : {std::pair{Lab[0], CodeLabelLeft}, std::pair{Lab[1], NameLabelLeft}}) {
        // Both labels are 1260 − 60 − 690 = 510 twips wide and level with the code box. The code
        // label ends at 1200, 60 before its box; the name label ends at 4410, 30 before the name
        // box at 4440.
        label->setGeometry(Px(left), Txt[0]->y(), Px(1260 - LabelGap - CodeLabelLeft), Px(330));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void GoodsDetail::placePictureButtons()
{
    // Browsing, the view button takes the places of both; editing, each has
    // the import button's width.
    const int width = cmdOpen->isHidden() ? 2 * PictureButtonWidth : PictureButtonWidth;
    const int left = cmdOpen->isHidden() ? PictureLeft : PictureLeft + PictureButtonWidth;
    PlaceTwips(CmdShow, left, PictureButtonTop, width, 330);
}

void GoodsDetail::ShowGoodsRecord(const QStringList& row)
{
    // Cells past the row's end read as empty, so a short row leaves its boxes blank.
    auto cell = [&](int c) { return c < row.size() ? row[c] : QString(); };
    // Maps each box to a list column: box 2 (category name) from 3, box 3 (unit) from 4, box 4
    // (spec) from 2, and boxes 7 to 11 from 8, 10, 11, 12 and 13. Box 6 is read from column 6
    // separately into the remark editor.
    const int from[] = {0, 1, 3, 4, 2, 5, 6, 8, 10, 11, 12, 13};
    for (int i = 0; i < 12; ++i)
        if (i != 6)
            Txt[i]->setText(cell(from[i]));
    Txt6->setPlainText(cell(from[6]));
    Txt[14]->setText(cell(15));
    const QString gys = cell(16);
    const QString code = Txt[0]->text();
    const GoodsDetailFacts facts = ReadGoodsDetailFacts(app.CurrentDatabase, code, gys);
    // The supplier shows as "code.name"; a row without a supplier code shows nothing.
    Txt[15]->setText(gys.isEmpty() ? QString() : gys + QLatin1Char('.') + facts.supplierName);
    // The opening quantity is reformatted through NumText.
    Txt[10]->setText(NumText(BoxValue(Txt[10]->text())));
    TxtSL->setText(NumText(BoxValue(cell(14))));
    // The chooser's text takes the same "code.name" form that editing starts from.
    CmbLB->setEditText(cell(7).trimmed() + QLatin1Char('.') + Txt[2]->text().trimmed());
    Txt[12]->setText(facts.refPrice.isEmpty() ? QString() : FormatNumber(facts.refPrice.toDouble(), app.PriceFormat));
    Txt[13]->setText(facts.feeRate.isEmpty() ? QString()
                                             : FormatNumber(facts.feeRate.toDouble(), QStringLiteral("#0.0000")));
    pictureRef = facts.picture;
    ChK->setChecked(facts.hasStructure);
    // Called directly as well, because setChecked emits no toggled signal when the state is
    // unchanged.
    ChK_Click();
    // The grid is emptied first, so goods without a structure never show the previous goods'
    // lines.
    Structure->SetLineGridHeader();
    if (ChK->isChecked())
        LoadBomGrid(code);
    showPicture(pictureRef);
}

void GoodsDetail::showPicture(const QString& reference)
{
    // Reset first, so a missing or unreadable picture leaves an empty box and the no-picture text.
    Img->clear();
    LabInfo->setText(NoPictureText);
    const QString path = ResolvePictureReference(app.AccountSetFolder, reference);
    if (path.isEmpty())
        return;
    const QPixmap pix(path);
    if (pix.isNull())
        return;
    // Scaled to fit the box with its proportions kept; the label shows the resolved path.
    Img->setPixmap(pix.scaled(Img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LabInfo->setText(path);
}

PriceBasis GoodsDetail::basis() const
{
    return Opt0->isChecked() ? PriceBasis::Cost : PriceBasis::Sale;
}

void GoodsDetail::LoadBomGrid(const QString& product)
{
    // The editor fills its grid on the chosen basis and returns the structure's total.
    const double total = Structure->LoadBomGrid(product, basis(), Txt[3]->text());
    // The reference price of the goods shown follows its structure's cost
    // plus the fee rate whenever a structure is loaded, browsing too, and is
    // stored at once (no history row: nobody typed it).
    if (total != 0 && app.CostPlusFeePrice == 1 && app.InboundRefPrice == 1 && basis() == PriceBasis::Cost) {
        // With a total of 100 and a fee rate of 0.15 the price is 100 + 0.15 × 100 = 115,
        // formatted with the price format.
        const QString v = FormatNumber(total + BoxValue(Txt[13]->text()) * total, app.PriceFormat);
        // Compared as numbers after formatting, so browsing past goods whose price already matches
        // writes nothing.
        if (BoxValue(v) != BoxValue(Txt[12]->text())) {
            Txt[12]->setText(v);
            try {
                SetGoodsRefPrice(app.CurrentDatabase, Txt[0]->text(), BoxValue(v));
            } catch (const DbError& e) {
                // On failure the box keeps the new price while the stored price is left as it was.
                MsgBox(e.description());
            }
        }
    }
}

GoodsInput GoodsDetail::input() const
{
    GoodsInput in;
    in.code = Txt[0]->text();
    in.name = Txt[1]->text();
    in.category = CmbLB->currentText();
    in.unit = CmbDW->currentText();
    in.spec = Txt[4]->text();
    in.cost = Txt[5]->text();
    // The save treats the cost as typed only when the box is both shown and open for typing.
    in.costEditable = Txt[5]->isVisible() && !Txt[5]->isReadOnly();
    in.remark = Txt6->toPlainText();
    in.salePrice = Txt[7]->text();
    in.minStock = Txt[8]->text();
    in.maxStock = Txt[9]->text();
    in.openingQty = Txt[10]->text();
    in.openingAmount = Txt[11]->text();
    in.refPrice = Txt[12]->text();
    in.feeRate = Txt[13]->text();
    in.location = Txt[14]->text();
    in.supplier = Txt[15]->text();
    in.supplierShown = fixedSupplier;
    // With no picture the import prompt text is sent as the picture value; otherwise the reference
    // goes in the form it is stored in.
    in.picture = pictureRef.isEmpty() ? ImportPictureText : StoredPictureReference(app.AccountSetFolder, pictureRef);
    in.structureOffered = compositeAllowed;
    in.composite = ChK->isChecked();
    in.structure = Structure->lines();
    return in;
}

void GoodsDetail::applyOutcome(const GoodsSaveOutcome& out)
{
    const GoodsInput& c = out.cleaned;
    Txt[0]->setText(c.code);
    Txt[1]->setText(c.name);
    Txt[4]->setText(c.spec);
    Txt6->setPlainText(c.remark);
    Txt[3]->setText(c.unit);
    // The category is written back only when the outcome names one.
    if (!out.categoryName.isEmpty()) {
        CmbLB->setEditText(c.category);
        Txt[2]->setText(out.categoryName);
    }
    if (fixedSupplier)
        Txt[15]->setText(c.supplier);
    // After a save the cost, stock and reference price come from the stored figures. A refused
    // save puts the cleaned cost text back instead.
    if (out.saved()) {
        Txt[5]->setText(FormatNumber(out.cost, app.PriceFormat));
        TxtSL->setText(NumText(out.stockQty));
        if (app.InboundRefPrice == 1)
            Txt[12]->setText(FormatNumber(out.refPrice, app.PriceFormat));
    } else {
        Txt[5]->setText(c.cost);
    }
}

void GoodsDetail::EnterEditMode(bool adding)
{
    // Boxes 1 to 15 open for typing; when adding they are cleared as well, and the code is cleared
    // by clearForAdd.
    for (int i = 1; i < 16; ++i)
        setBoxReadOnly(i, false);
    if (adding) {
        for (int i = 1; i < 16; ++i)
            if (i != 6)
                Txt[i]->clear();
        Txt6->clear();
    }
    Txt[0]->setReadOnly(false);
    if (!adding) {
        // Only "001" changes the opening figures of an existing goods; the
        // cost is typed only by an operator who may see it, for goods without stock.
        const bool admin = IsTopAdministrator(app);
        Txt[10]->setReadOnly(!admin);
        Txt[11]->setReadOnly(!admin);
        Txt[5]->setReadOnly(!app.CanSeeCost);
        // On an existing goods the cost box shows only while its stock is zero and prices are on.
        const bool noStock = BoxValue(TxtSL->text()) == 0;
        Txt[5]->setVisible(noStock && app.WithPrices != 0);
        Lab[5]->setVisible(noStock && app.WithPrices != 0);
        if (admin && app.AdminEditStock)
            LabSL->setText(QStringLiteral("库存数量"));
        LabSL->hide();
        TxtSL->hide();
        // Serial codes and add-next apply only to adding, so editing unticks them.
        ChkBM[1]->setChecked(false);
        ChkBM[2]->setChecked(false);
    }
    Txt[2]->hide();
    CmbLB->show();
    Txt[3]->hide();
    CmbDW->show();
    // With no picture, the label invites an import.
    if (LabInfo->text() == NoPictureText || LabInfo->text().isEmpty())
        LabInfo->setText(ImportPictureText);
    if (app.WithPrices != 0)
        LabPrice->show();
    ChK->setEnabled(true);
    // Editing totals the structure at cost, and the sale basis cannot be chosen.
    Opt0->setChecked(true);
    Opt1->setEnabled(false);
    CmdQGys->setVisible(fixedSupplier);
    CmdCopy->setVisible(ChK->isChecked());
    cmdOpen->show();
    // Runs after the import button is shown, so the view button narrows beside it.
    placePictureButtons();
    ChkBM[0]->show();
}

void GoodsDetail::LeaveEditMode()
{
    ChK->setEnabled(false);
    for (int i = 1; i < 16; ++i)
        setBoxReadOnly(i, true);
    Txt[2]->show();
    CmbLB->hide();
    Txt[3]->show();
    CmbDW->hide();
    LabInfo->setText(NoPictureText);
    // Only the page's own copy is reset here; A4 sets it before each EnterEditMode.
    Edstu = 0;
    LabPrice->hide();
    LabSL->show();
    TxtSL->show();
    Lab[5]->setVisible(app.WithPrices != 0);
    Txt[5]->setVisible(app.WithPrices != 0);
    Structure->CmdQuery->hide();
    Structure->txtEnter()->hide();
    // Both bases become available again as far as the operator's rights allow.
    Opt0->setEnabled(app.CanSeeCost != 0);
    Opt1->setEnabled(app.CanSeeProfit != 0);
    for (QCheckBox* b : ChkBM)
        b->hide();
    CmdQGys->hide();
    CmdCopy->hide();
    cmdOpen->hide();
    // With the import button hidden, the view button spans both places again.
    placePictureButtons();
}

void GoodsDetail::clearForAdd()
{
    Txt[0]->clear();
    // A new goods starts in the first category listed, when there is one.
    if (CmbLB->count() > 0)
        CmbLB->setCurrentIndex(0);
    Img->clear();
    pictureRef.clear();
    LabInfo->setText(ImportPictureText);
    // Stock starts at zero but stays hidden; openingChanged updates it as the opening quantity is
    // typed.
    TxtSL->setText(QStringLiteral("0"));
    TxtSL->hide();
    LabSL->hide();
    ChK->setChecked(false);
    ChK_Click();
    Structure->SetLineGridHeader();
    Txt[10]->clear();
    Txt[11]->clear();
    for (QCheckBox* b : ChkBM)
        b->show();
}

void GoodsDetail::ChK_Click()
{
    const bool on = ChK->isChecked();
    Structure->setVisible(on);
    // The warehouse edition never offers the cost/sale basis options.
    const bool options = on && !app.isWarehouseEdition();
    Opt0->setVisible(options);
    Opt1->setVisible(options);
    Lab[12]->setText(QStringLiteral("该") + theHname + QStringLiteral("由其它") + app.PartTerm + QStringLiteral("组成") +
                     (on ? QStringLiteral("↓") : QString()));
    Lab[12]->setStyleSheet(on ? QStringLiteral("color: blue") : QStringLiteral("color: black"));
    Lab[12]->adjustSize();
    // Copying from another product is offered only while editing a goods that has a structure.
    CmdCopy->setVisible(on && Edstu > 0);
}

void GoodsDetail::ChkBM_Click(int index)
{
    // The name comes first while the code is made from it; each box keeps its width.
    auto moveLeft = [](QWidget* w, int x) { w->move(x, w->y()); };
    if (index == 0) {
        // Pinyin codes and serial codes exclude each other. With the pinyin option on, the name
        // takes the code's place and the code moves to 6090/6705 twips.
        if (ChkBM[0]->isChecked()) {
            ChkBM[1]->setChecked(false);
            moveLeft(Lab[1], Lab[0]->x());
            moveLeft(Txt[1], Txt[0]->x());
            moveLeft(Lab[0], Px(6090));
            moveLeft(Txt[0], Px(6705));
            Txt[1]->setFocus();
        } else {
            codeFirst();
        }
    } else if (index == 1 && ChkBM[1]->isChecked() && ChkBM[0]->isChecked()) {
        ChkBM[0]->setChecked(false);
        codeFirst();
        QApplication::processEvents();
    }
}

void GoodsDetail::codeFirst()
{
    // This expects the swapped layout, with the name at the code's place: the code returns there
    // and the name goes back to 4440 twips, the spec box's left.
    Lab[0]->move(Lab[1]->pos());
    Txt[0]->move(Txt[1]->pos());
    Txt[1]->move(Txt[4]->x(), Txt[1]->y());
    Lab[1]->move(Px(NameLabelLeft), Lab[1]->y());
}

void GoodsDetail::nameChanged()
{
    // Every name change rewrites the code while the pinyin option is on and editing.
    if (Edstu != 0 && ChkBM[0]->isChecked() && pinyinLoaded)
        Txt[0]->setText(pinyin.C(Txt[1]->text()));
}

void GoodsDetail::openingChanged()
{
    // Opening figures only derive stock and cost while adding.
    if (Edstu != 1)
        return;
    // With a quantity of 4 and an amount of 10, stock shows 4 and cost 2.5. A zero quantity leaves
    // the cost as typed.
    const double qty = BoxValue(Txt[10]->text());
    TxtSL->setText(NumText(qty));
    if (qty != 0)
        Txt[5]->setText(FormatNumber(BoxValue(Txt[11]->text()) / qty, app.PriceFormat));
}

void GoodsDetail::Img_DblClick()
{
    // Browsing, double-click and the import button do nothing.
    if (Edstu == 0)
        return;
    const QString file = Dialogs().openFile(QStringLiteral("导入") + theHname + QStringLiteral("图片"), QString(),
                                            QStringLiteral("图片文件(*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp"));
    if (file.isEmpty()) {
        // Cancelling the choice is how a picture is taken off a goods.
        pictureRef.clear();
        LabInfo->setText(ImportPictureText);
        return;
    }
    // The picture is copied into the account set's folder; the current time is passed along with
    // the source file.
    const PictureImport imported = ImportGoodsPicture(app.AccountSetFolder, file, QDateTime::currentDateTime());
    // A file that is no readable picture imports nothing, without a word: the
    // picture box keeps what it showed, and so does the label, whose reference
    // the save stores. Clearing the label here would take off, at the save, a
    // picture the box still shows.
    if (!imported.ok())
        return;
    pictureRef = imported.reference;
    const QPixmap pix(file);
    // The preview is read from the source file, not from the copy.
    Img->setPixmap(pix.scaled(Img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The label carries the reference the save stores: the picture folder's
    // marker and the copy's name, or the source's path when the copy failed.
    LabInfo->setText(imported.reference);
}

void GoodsDetail::CmdShow_Click()
{
    // Goods without a code have no stored picture to show.
    if (!Txt[0]->text().isEmpty())
        ShowGoodsPicture(app, Txt[0]->text(), Txt[1]->text());
}

void GoodsDetail::CmdCopy_Click()
{
    GoodsPickRequest request;
    // The picker lists only goods that have a structure, with quick add off.
    request.onlyWithStructure = true;
    request.quickAdd = false;
    const QString product = PickGoods(app, request, window());
    QApplication::processEvents();
    // A cancelled pick changes nothing.
    if (product.isEmpty())
        return;
    // The question comes only when the grid's first line has text in column 1; answering No keeps
    // the grid as it is.
    if (!Structure->gdMx()->textMatrix(1, 1).isEmpty() &&
        MsgBox(QStringLiteral("系统将清空下面表格中已有的数据，并且把") + app.ProductTerm + QLatin1Char('[') + product +
                   QStringLiteral("]的构成表写入下面表格！\r\r确实要继续吗？"),
               MB::YesNo | MB::Question | MB::DefaultButton2) == MB::No)
        return;
    // The other product's lines fill this grid. With cost-plus-fee pricing, their total also sets
    // and stores the reference price of the goods shown.
    LoadBomGrid(product);
}

void GoodsDetail::CmdQGys_Click()
{
    const QString picked = PickUnit(app, window(), code(UnitKind::Supplier), QStringLiteral("供应商档案"), false);
    // The supplier box changes only when a supplier was really chosen; focus returns to it either
    // way.
    if (UnitChosen(picked))
        Txt[15]->setText(picked);
    Txt[15]->setFocus();
}

QList<QWidget*> GoodsDetail::enterTargets(int box) const
{
    // The reading order of the tab; a box the settings hide is passed over.
    switch (box) {
    case 0: return {Txt[1]};
    case 1: return {CmbLB};
    case 4: return {CmbDW};
    // From the cost, Enter goes to the fee rate, reference price, sale price or remark, whichever
    // comes first among those shown.
    case 5: return {Txt[13], Txt[12], Txt[7], Txt6};
    case 6: return {Txt[14], Txt[15], Txt[0]};
    case 7: return {Txt6};
    case 8: return {Txt[9]};
    case 9: return {Txt[10]};
    case 10: return {Txt[11]};
    case 11: return {Txt[5], Txt[13], Txt[12], Txt[7], Txt6};
    case 12: return {Txt[7], Txt6};
    case 13: return {Txt[12]};
    case 14: return {Txt[15]};
    case 15: return {Txt[0]};
    default: return {};  // Txt(2), Txt(3): the choosers stand in their place
    }
}

bool GoodsDetail::eventFilter(QObject* watched, QEvent* event)
{
    const bool inLB = watched == CmbLB || watched == CmbLB->lineEdit();
    const bool inDW = watched == CmbDW || watched == CmbDW->lineEdit();
    // Enter in the category chooser moves to the spec box, and in the unit chooser to the minimum
    // stock. The key is consumed, so the chooser does not act on it.
    if (event->type() == QEvent::KeyPress && (inLB || inDW)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (inLB ? Txt[4] : Txt[8])->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Hovering label 13 underlines it, like a link to the price history.
    if (event->type() == QEvent::Enter && watched == Lab[13]) {
        QFont f = Lab[13]->font();
        f.setUnderline(true);
        Lab[13]->setFont(f);
    }
    if (event->type() == QEvent::Leave && watched == Lab[13]) {
        QFont f = Lab[13]->font();
        f.setUnderline(false);
        Lab[13]->setFont(f);
    }
    // Every other event, and these ones after their handling, goes on to the normal processing.
    return QWidget::eventFilter(watched, event);
}
