/*
 * Imports goods records from a spreadsheet. The constructor builds eighteen column choosers in
 * three rows of six, plus two edits for the default category, prefilled from the first stored
 * category. Choosers 13 to 17 start hidden, and FromExcel shows them from the settings before the
 * form opens. showRow repacks the third row whenever a chooser is shown or hidden, and
 * placeSupplierRows places the supplier code and name by hand. run checks the operator, the sheet,
 * the defaults and the code column, then hands everything to RunGoodsImport inside runImport.
 */
#include "core/App.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "exchange/ImportRuns.h"
#include "exchange/ImportWindows.h"
#include "widgets/DesignPlacement.h"
#include "widgets/WidgetHooks.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QChar CR(13);

ImportForm::Kind goodsKind(const App& app)
{
    ImportForm::Kind k;
    k.textSheetItem = QStringLiteral("Excel CSV表");
    k.runCaption = QStringLiteral("&S.保存");
    k.openTitle = QStringLiteral("请选择") + app.GoodsTerm + QStringLiteral("列表文件");
    k.filter = QStringLiteral("Excel 工作簿(*.xls)|*.xls;*.xlsx|Excel CSV(*.csv)|*.csv|所有文件(*.*)|*.*");
    k.countPrefix = QStringLiteral("共有：");
    return k;
}

}  // namespace

FromExcelForm::FromExcelForm(App& a, QWidget* parent) : ImportForm(a, goodsKind(a), parent)
{
    setObjectName(QStringLiteral("FromExcel"));
    setWindowTitle(QStringLiteral("从EXCEL文件导入") + app.GoodsTerm + QStringLiteral("资料"));
    const QStringList captions{app.GoodsTerm + QStringLiteral("编码："), app.GoodsTerm + QStringLiteral("名称："),
                               QStringLiteral("类别名称："), QStringLiteral("单位："), QStringLiteral("规格型号："),
                               QStringLiteral("备注信息："), QStringLiteral("金额："), QStringLiteral("成本单价："),
                               QStringLiteral("类别编码："), QStringLiteral("年初存量："), QStringLiteral("最低库存："),
                               QStringLiteral("最高库存："), QStringLiteral("销价："), QStringLiteral("产地："),
                               QStringLiteral("供应商编码："), QStringLiteral("入库参考价："), QStringLiteral("费用率："),
                               QStringLiteral("供应商名称：")};
    for (int k = 0; k < captions.size(); ++k) {
        // Label slots 12 and 13 belong to the default-category captions, so chooser k from 12 on
        // uses label k + 2. For example, chooser 14 (供应商编码) has Lab[16] and starts in row 2,
        // column 2.
        const int label = k < 12 ? k : k + 2;
        addMappingRow(k, label, captions.at(k), k / 6, k % 6);
    }
    // Makes sure slots 12 and 13 exist before addDefault stores its labels there.
    if (Lab.size() < 14)
        Lab.resize(20);
    // Each default goes into layout row 3: its red caption in column col * 2 and its edit right
    // after it.
    auto addDefault = [this](int labelIndex, const QString& caption, const char* name, int col) {
        auto* label = new QLabel(caption, Frm);
        label->setObjectName(QStringLiteral("Lab%1").arg(labelIndex));
        label->setStyleSheet(QStringLiteral("color: red"));
        Lab[labelIndex] = label;
        auto* edit = new QLineEdit(Frm);
        edit->setObjectName(QLatin1String(name));
        mappingLayout()->addWidget(label, 3, col * 2, Qt::AlignRight);
        mappingLayout()->addWidget(edit, 3, col * 2 + 1);
        return edit;
    };
    txtLB0 = addDefault(12, QStringLiteral("默认类别编码"), "txtLB0", 0);
    txtLB1 = addDefault(13, QStringLiteral("默认类别名称"), "txtLB1", 1);
    Lab[0]->setStyleSheet(QStringLiteral("color: red"));
    Lab[1]->setStyleSheet(QStringLiteral("color: red"));

    // The first category by rowid prefills the defaults. With no category stored, they read "001"
    // and the goods term plus "其它".
    const RecordSet first = app.CurrentDatabase.query(QStringLiteral("SELECT F1, F2 FROM TA3 ORDER BY rowid LIMIT 1"));
    if (first.isEmpty()) {
        txtLB0->setText(QStringLiteral("001"));
        txtLB1->setText(app.GoodsTerm + QStringLiteral("其它"));
    } else {
        txtLB0->setText(first.text(0, 0));
        txtLB1->setText(first.text(0, 1));
    }
    // The sale-price chooser is hidden in the warehouse edition; choosers 13 to 17 wait for
    // FromExcel to show them.
    showRow(12, !app.isWarehouseEdition(App::TitleWordAt::AfterFirst));
    for (int k = 13; k <= 17; ++k)
        showRow(k, false);
    // The frame's layout has placed the other choosers when the posted call runs.
    OnResize(Frm, [this] { QMetaObject::invokeMethod(this, &FromExcelForm::placeSupplierRows, Qt::QueuedConnection); });
    addPicture();
    showHint(QStringLiteral("请选择Excel文件"));
    coverMainWindow();
}

void FromExcelForm::showRow(int k, bool on)
{
    CmbCol[k]->setVisible(on);
    Lab[k < 12 ? k : k + 2]->setVisible(on);
    // The shown rows of the last line stand one after another. The supplier's
    // code and name keep their two cells but are placed by placeSupplierRows.
    int cell = 0;
    // The first pass takes the shown choosers and the second the hidden ones, each taking the next
    // cell in the list's order. With only GSalePrice and the supplier pair shown: GSalePrice takes
    // cell 0, GSupplierCode cell 1 (stored in m_supplierCell), GSupplierName cell 2, then
    // GLocation 3, GRefPrice 4 and GFeeRate 5.
    for (bool shown : {true, false})
        for (int row : {GSalePrice, GLocation, GSupplierCode, GSupplierName, GRefPrice, GFeeRate}) {
            if (CmbCol[row]->isHidden() == shown)
                continue;
            // Each widget is taken out before being added back, so it never holds two cells.
            for (QWidget* w : {static_cast<QWidget*>(Lab[row + 2]), static_cast<QWidget*>(CmbCol[row])})
                mappingLayout()->removeWidget(w);
            if (row == GSupplierCode)
                m_supplierCell = cell;
            if (row != GSupplierCode && row != GSupplierName) {
                mappingLayout()->addWidget(Lab[row + 2], 2, cell * 2, Qt::AlignRight);
                mappingLayout()->addWidget(CmbCol[row], 2, cell * 2 + 1);
            }
            ++cell;
        }
    // activate settles the geometry first, because placeSupplierRows reads the cell rectangles and
    // the GLocation chooser's place.
    mappingLayout()->activate();
    placeSupplierRows();
}

void FromExcelForm::placeSupplierRows()
{
    if (CmbCol[GSupplierCode]->isHidden())
        return;
    // The supplier's code follows the attribute's chooser 60 twips on, or
    // stands in the attribute's place; each chooser overlaps its label's end
    // by 90 twips, and the name follows the code 60 twips on.
    const QRect place = mappingLayout()->cellRect(2, m_supplierCell * 2);
    // In showRow's order GLocation comes just before the supplier pair. So a shown GLocation
    // chooser stands in the cell before them, and the supplier code starts after it.
    int x = CmbCol[GLocation]->isHidden() ? place.left() : CmbCol[GLocation]->geometry().right() + 1 + Px(60);
    for (int row : {GSupplierCode, GSupplierName}) {
        QLabel* label = Lab[row + 2];
        QComboBox* chooser = CmbCol[row];
        label->adjustSize();
        label->move(x, place.center().y() - label->height() / 2);
        // Both choosers take the size of the GMinStock chooser; raise keeps each one drawn over
        // the label end it overlaps.
        const QSize size = CmbCol[GMinStock]->size();
        chooser->setGeometry(label->x() + label->width() - Px(90), place.center().y() - size.height() / 2, size.width(), size.height());
        chooser->raise();
        x = chooser->geometry().right() + 1 + Px(60);
    }
}

void FromExcelForm::run()
{
    if (!topAdministratorOnly())
        return;
    if (!loaded()) {
        MsgBox(QStringLiteral("请选择Excel文件，选择工作表，读入数据，之后再执行导入！"));
        return;
    }
    // Blank defaults are refused because, as the message says, rows with an empty category fall
    // back to them.
    if (txtLB0->text().trimmed().isEmpty() || txtLB1->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请输入默认的类列编码及名称，如果Excel数据中类别栏为空，则按默认类列处理。"));
        return;
    }
    if (mappingText(GCode).isEmpty()) {
        MsgBox(QStringLiteral("必须指定哪一列为") + app.GoodsTerm + QStringLiteral("编码数据！"));
        return;
    }
    if (MsgBox(QStringLiteral("此操作危险！可能会改变系统内存在的部份信息。建议您先备份现有数据，再导入新数据！") + CR + CR +
                   QStringLiteral("现在就开始导入新数据吗？"),
               MB::YesNo | MB::Question) != MB::Yes)
        return;
    showHint(QStringLiteral("正在把数据导入到系统中……"));
    GoodsImportInput in;
    in.grid = Gd->gridModel();
    in.mapping = mappingTexts();
    // The check above only refuses blank defaults; the default category is stored as typed.
    in.defaultCategoryCode = txtLB0->text();
    in.defaultCategoryName = txtLB1->text();
    in.goodsClass = FCPLJ;
    in.captions = mappingCaptions();
    const bool stored = runImport([&] {
        // The supplier question defaults to its third button, Cancel. The message says the answer
        // given here is used for every later unknown supplier as well.
        const ImportOutcome outcome = RunGoodsImport(app.CurrentDatabase, in, [](const QString& code) {
            return MsgBox(QStringLiteral("系统内不存在[") + code +
                              QStringLiteral("]这个供应商，是否允许程序自动添加这个供应商？") + CR +
                              QStringLiteral("以下再有相同情况均按照您这次的选择处理。"),
                          MB::YesNoCancel | MB::Question | MB::DefaultButton3);
        });
        // A failed run keeps the grid's rows, each code it came to as the run took it,
        // before the failure is told.
        if (outcome.state == ImportOutcome::State::Failed)
            TakeGoodsImportCodes(*Gd->gridModel(), in.mapping, outcome.failedRow);
        return outcome;
    });
    // Once a run in this window has stored data, imported stays true.
    imported = stored || imported;
}

bool FromExcel(App& app, const QString& goodsWord, QWidget* parent)
{
    FromExcelForm form(app, parent);
    const Database& db = app.CurrentDatabase;
    auto setval = [&db](int id) {
        return db.scalar(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = ? LIMIT 1"), {id}).toDouble();
    };
    // With setting SetPartWord at 1 and a goods word other than the part term, the import stores
    // products; otherwise it stores parts.
    form.FCPLJ = setval(SetPartWord) == 1 && goodsWord != app.PartTerm ? code(GoodsClass::Product) : code(GoodsClass::Part);
    const QString extra = db.scalar(QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ? LIMIT 1"), {int(SetExtraGoodsAttr)})
                              .toString()
                              .trimmed();
    if (!extra.isEmpty()) {
        // Lab[15] is the label of chooser 13, so a configured extra attribute names that chooser
        // before it is shown.
        form.Lab[15]->setText(extra + QStringLiteral(":"));
        form.showRow(13, true);
    }
    // The supplier code and name (14 and 17) show only when Menu_AA0 is visible and
    // SetFixedSupplier is 1. The reference price (15) needs InboundRefPrice at 1, and the fee rate
    // (16) additionally needs a product goods word and CostPlusFeePrice at 1.
    if (app.Menus.isVisible(QStringLiteral("Menu_AA0")) && setval(SetFixedSupplier) == 1) {
        form.showRow(14, true);
        form.showRow(17, true);
    }
    if (app.InboundRefPrice == 1) {
        form.showRow(15, true);
        if (goodsWord == app.ProductTerm && app.CostPlusFeePrice == 1)
            form.showRow(16, true);
    }
    form.exec();
    return form.imported;
}
