#include "documents/stocktaking/StocktakingPolicy.h"

#include "core/App.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "documents/stocktaking/StocktakingService.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <cmath>

namespace {

QString quantityText(double v, const QString& unit)
{
    return NumText(v) + QLatin1Char(' ') + unit;
}

// A cell that holds a quantity only once the line was counted.
QString countedText(double v, const StockDocLine& l)
{
    return l.counted ? quantityText(v, l.unit) : QString();
}

// What a typed count becomes: with NoNegativeQty its sign is dropped, else a count below
// zero is refused.
TypedFigure countFigure(const App& app, double counted)
{
    if (app.NoNegativeQty == 1)
        counted = std::abs(counted);
    return {counted, counted < 0 ? NegativeCountText() : QString()};
}

// The line's count becomes `counted`: the difference follows from the counted and book
// quantities as their cells show them, and its amount from the difference as its cell shows
// it and the price. A count below zero is refused; the cells keep theirs.
void recount(LineCells& cells, int row, double counted)
{
    if (counted < 0) {
        MsgBox(NegativeCountText(), MB::OKOnly | MB::Information, QStringLiteral("提示"));
        return;
    }
    const QString book = cells.cell(row, BookRole);
    const QString unit = AfterSpace(book);
    cells.setCell(row, CountedRole, quantityText(counted, unit));
    cells.setCell(row, LineRole::Quantity,
                  quantityText(LeadValue(cells.cell(row, CountedRole)) - LeadValue(book), unit));
    cells.setCell(row, LineRole::Amount,
                  FormatNumber(ShownQuantityTimesPrice(cells, row), cells.lineApp().AmountFormat));
}

NextCell to(LineRole role, int step = 0)
{
    return {role, step};
}

QVector<LineColumn> countColumns()
{
    LineColumn code = StandardLineColumn(LineRole::Code);
    code.next = [](const LineCells& cells, int row) {
        if (cells.cell(row, LineRole::Code).trimmed().isEmpty())
            return to(LineRole::Code);
        return to(cells.lineApp().HpsxName.isEmpty() ? CountedRole : LineRole::Attribute);
    };

    LineColumn attr = StandardLineColumn(LineRole::Attribute);
    // The attribute column takes no room while the attribute is not kept.
    attr.shown = AttributeInUse;
    // The book quantity of an attribute value is its posted stock; a count already
    // entered is measured against it at once.
    attr.commit = [](LineCells& cells, int row, const QString& text) {
        const QString value = text.trimmed().toUpper();
        cells.setCell(row, LineRole::Attribute, value);
        const QString unit = AfterSpace(cells.cell(row, BookRole));
        const double book = BookQuantity(cells.lineApp(), cells.cell(row, LineRole::Code), value);
        cells.setCell(row, BookRole, quantityText(book, unit));
        const QString counted = cells.cell(row, CountedRole);
        if (!counted.trimmed().isEmpty())
            recount(cells, row, LeadValue(counted));
    };
    attr.next = [](const LineCells&, int) { return to(CountedRole); };

    LineColumn book{BookRole, QStringLiteral("帐面数")};
    book.show = [](const App&, const StockDocLine& l) { return quantityText(l.book, l.unit); };
    book.store = [](StockDocLine& l, const QString& t) {
        l.book = LeadValue(t);
        l.unit = AfterSpace(t);
    };
    book.editable = [](const LineCells&, bool) { return false; };

    // The counted and difference cells open with their whole text, figure and unit; the
    // commit reads the figure before the unit.
    LineColumn counted{CountedRole, QStringLiteral("实盘数")};
    counted.numeric = true;
    counted.show = [](const App&, const StockDocLine& l) { return countedText(l.counted.value_or(0), l); };
    counted.store = [](StockDocLine& l, const QString& t) {
        if (t.trimmed().isEmpty())
            l.counted.reset();
        else
            l.counted = LeadValue(t);
    };
    counted.figure = countFigure;
    counted.commit = [](LineCells& cells, int row, const QString& text) { recount(cells, row, text.toDouble()); };
    counted.next = [](const LineCells&, int) { return to(LineRole::Quantity); };

    // The difference: typed, it sets the count to the book quantity plus it.
    LineColumn difference = StandardLineColumn(LineRole::Quantity, QStringLiteral("盈亏数"));
    difference.show = [](const App&, const StockDocLine& l) { return countedText(l.qty, l); };
    difference.store = [](StockDocLine& l, const QString& t) { l.qty = LeadValue(t); };
    difference.editText = [](const QString& cell) { return cell; };
    // A difference keeps its sign whatever NoNegativeQty says: a loss is typed below zero.
    difference.figure = [](const App&, double v) { return TypedFigure{v, {}}; };
    // The count is the book quantity plus the difference as its cell will show it.
    difference.commit = [](LineCells& cells, int row, const QString& text) {
        recount(cells, row, LeadValue(cells.cell(row, BookRole)) + NumTextValue(text.toDouble()));
    };
    difference.next = [](const LineCells&, int) { return to(LineRole::Remark); };

    LineColumn price = StandardLineColumn(LineRole::Price, QStringLiteral("单价"));
    LineColumn amount = StandardLineColumn(LineRole::Amount, QStringLiteral("盈亏额"));
    amount.show = [](const App& app, const StockDocLine& l) {
        return l.counted ? FormatNumber(l.amount, app.AmountFormat) : QString();
    };
    for (LineColumn* c : {&price, &amount})
        c->editable = [](const LineCells&, bool) { return false; };
    // A loss shows red in the difference and its amount.
    for (LineColumn* c : {&difference, &amount})
        c->alarm = [](const LineCells& cells, int row) { return LeadValue(cells.cell(row, LineRole::Quantity)) < 0; };

    LineColumn remark = StandardLineColumn(LineRole::Remark, QStringLiteral("备注"));
    // Code and attribute take an eighth of the grid less 50 twips, the name twice that; the
    // figures and the remark a twelfth each.
    for (LineColumn* c : {&book, &counted, &difference, &price, &amount, &remark})
        c->share = LineShare{12, 0, 1};

    return {code, StandardLineColumn(LineRole::Name), attr, book, counted, difference, price, amount, remark};
}

// A printed count: book, counted and difference quantities with the unit, and the price;
// SumSl adds up the book quantities, SumJe the difference amounts.
PrintedLine printedCount(const App& app, const StockDocLine& l, const QStringList& g, int n, bool pricesShown)
{
    const double amount = RoundToPattern(l.amount, app.AmountFormat);
    return {{l.goods, g.value(0), g.value(1), g.value(2), QString(), quantityText(l.book, l.unit),
             countedText(l.counted.value_or(0), l), countedText(l.qty, l),
             pricesShown ? FormatNumber(l.price, app.PriceFormat) : QStringLiteral(" "), l.attr, QString::number(n)},
            {l.book, amount, double(n)},
            l.book,
            amount};
}

CountDoc countOf(const StockDoc& doc)
{
    CountDoc count;
    count.head = doc.head;
    count.loadedStamp = doc.loadedStamp;
    for (const StockDocLine& l : doc.lines) {
        CountLine c;
        c.goods = l.goods;
        c.attr = l.attr;
        c.book = l.book;
        c.counted = l.counted;
        c.price = l.price;
        c.remark = l.remark;
        c.backColour = l.backColour;
        c.foreColour = l.foreColour;
        c.lineNo = l.lineNo;
        count.lines << c;
    }
    return count;
}

QString saveCount(App& app, StockDoc& doc, const QString& oldNumber)
{
    CountDoc count = countOf(doc);
    const QString refused = SaveStocktaking(app, count, oldNumber);
    doc.head = count.head;
    return refused;
}

}  // namespace

StockDocPolicy StocktakingPolicy()
{
    StockDocPolicy p;
    p.type = DocType::Stocktaking;
    p.texts.numberLabel = QStringLiteral("盘点单号");
    p.texts.dateLabel = QStringLiteral("盘点日期");
    p.texts.amountLabel = QStringLiteral("盈亏额");
    p.texts.lineNoun = QStringLiteral("盘点");
    p.texts.listAmountHeader = QStringLiteral("盈亏额");
    // With no counter-party to list, column 2 shows the extra header item; the unit code
    // column has no header.
    p.texts.listColumns = StandardListColumns();
    p.texts.listColumns[2] = ListField::Extra;
    p.texts.savedRowListsBoxes = true;
    p.texts.amountSignColours = true;
    p.texts.windowCaption = QStringLiteral("库存盘点单");
    p.texts.tabNoun = QStringLiteral("盘点单");
    p.texts.importCaption = QStringLiteral("从Excel文件中读取盘点单明细");
    p.texts.boxMaxLength = 49;
    p.texts.searchColumns = QStringLiteral("TB1.F1,TB1.F2,TB1.OD,TB1.F5,TB1.F6,TB1.F9,TB1.F10,TB1.F3,TB1.K9,TB1.K,"
                                           "TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor");
    p.design.listColumnLess = 20;
    // A list that could not be read is told before the window takes input again.
    p.busy.readFailure = true;
    p.storage.columns = countColumns();
    p.storage.importLayout = LineImportLayout::stocktakingLayout();
    // A scanned code adds to its line's count; a new goods' line starts uncounted.
    p.storage.stripRole = CountedRole;
    p.storage.stripCodeScanned = true;
    // The export writes the book, counted and difference quantities as numbers.
    p.storage.exportNumbers = {BookRole, CountedRole, LineRole::Quantity};
    p.storage.unitRole = BookRole;
    // A click on a code selects the line from its code to its price.
    p.storage.codeClickSelectsTo = 6;
    p.storage.service.save = saveCount;
    p.balance.settlementOffered = false;
    p.pricing.pricesEditable = false;
    p.pricing.proposePrice = ProposeCostPrice;
    p.audit.auditQuestion =
        QStringLiteral("    审核操作将对库存%1进行更新，审核后单据将不可修改！\r\r     真的要继续吗？");
    p.audit.auditsShownOnly = true;
    p.audit.shownCaption = QStringLiteral("审核当前选中的盘点单：");
    p.audit.exclusive = true;
    p.audit.canAdd = [](const Database& db) { return StocktakingAddRefusal(db); };
    p.audit.canUnaudit = [](const Database& db) { return StocktakingUnauditRefusal(db, QString()); };
    // The audit runs alone: refused while any other document is unposted.
    p.audit.canAudit = [](App& app, const StockDoc& doc) {
        return StocktakingAuditRefusal(app.CurrentDatabase, doc.head.number);
    };
    p.audit.canAuditTitle = QString();
    p.audit.canDate = StocktakingDateRefusal;
    p.audit.unauditWarning = QStringLiteral("如果这批已审核盘点的%1已经出库，\r\r撤销审核操作可能会造成库存%1数据出现负数，\r\r"
                                            "并且影响出库成本的计算！");
    p.audit.unauditDoneMessage = false;
    p.print.stageLine = printedCount;
    // A count has no counter-party label to name.
    p.print.unitLabelValue = false;
    p.print.plans = {{QStringLiteral("&1.库存盘点单(方案一)"), false, p.texts.windowCaption},
                     {QStringLiteral("&2.库存盘点单(方案二)"), false, p.texts.windowCaption}};
    // The printer is asked for before the document is shown and again after its lines.
    p.print.steps = {PrintStep::Right,   PrintStep::Printer, PrintStep::ShowDocument,
                     PrintStep::Lines,   PrintStep::Printer, PrintStep::Rule};
    // The count's header keeps its designed top; its extra item stands where a unit would,
    // the previous/next buttons stand below the tab strip's row, and its strip is narrower.
    p.design.headerTop = 225;
    p.design.linesGap = 250;
    p.design.linesRest = 680;
    p.design.browseTop = 480;
    p.design.stripWidth = 4680;
    p.design.labels[9] = QRect(4980, 105, 1245, 330);
    p.design.boxes[8] = QRect(6270, 105, 1365, 330);
    // The cell editor stands 65 twips right of its cell's left within the line grid and 700
    // twips below its top, as the count's window was laid out (the grid itself stands 80
    // twips in and 730 down), so it covers the cell a pixel left of and two above it.
    p.design.cellEditor = StockDocDesign::CellEditorPlace{65, 700, 700};
    return p;
}
