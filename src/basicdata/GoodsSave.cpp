#include "basicdata/GoodsSave.h"

#include "core/CodeOfItem.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <QDateTime>
#include <limits>
#include <tuple>

namespace {

// Captions shared by several messages: CostCaption heads both the number-check refusal and the
// cost-correction notices.
const QString CodeCaption = QStringLiteral("编码");
const QString NameCaption = QStringLiteral("品名");
const QString CategoryCaption = QStringLiteral("所属类别");
const QString CostCaption = QStringLiteral("当前库存均价");
const QString Hint = QStringLiteral("提示");

// Takes the outcome by value, so the cleaned input gathered before the refusal goes back to the
// window with it.
GoodsSaveOutcome refuse(GoodsSaveOutcome out, const QString& message, const QString& title,
                        GoodsBox focus = GoodsBox::None)
{
    out.status = GoodsSaveOutcome::Status::Refused;
    out.message = message;
    out.title = title;
    out.focus = focus;
    return out;
}

// Blanks are removed anywhere in the text, not just at the ends: "AB 12" becomes "AB12".
// QChar(0x3000) is the ideographic space.
QString removeBlanks(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QChar(0x3000));
    return text;
}

// Tabs are removed here as well, so the remark loses them too.
QString removeLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
    return text;
}

// Replaces every '*': "10*20" becomes "10x20".
QString starToX(QString text)
{
    return text.replace(QLatin1Char('*'), QLatin1Char('x'));
}

struct Opening {
    double qty = 0;
    double price = 0;
    double amount = 0;
};

// Opening price: amount / quantity, or the cost box for a goods without an
// opening quantity (the stored one when the box cannot be typed into).
double openingPrice(double qty, double amount, const GoodsInput& in, double storedPrice)
{
    // A zero quantity takes the other branch, so this never divides by zero. For example, amount
    // 150 and quantity 4 give 37.5.
    if (qty != 0)
        return amount / qty;
    return in.costEditable ? BoxValue(in.cost) : storedPrice;
}

}  // namespace

// `in` is a reference to out.cleaned, so every cleaning step below is already in the outcome
// whenever the function returns early.
GoodsSaveOutcome SaveGoods(Database& db, const GoodsSaveContext& ctx, const GoodsInput& input)
{
    GoodsSaveOutcome out;
    GoodsInput& in = out.cleaned;
    in = input;
    const bool adding = ctx.mode == GoodsSaveContext::Mode::Add;

    // Checks and cleaning, in the order the operator meets them.
    in.code = in.code.toUpper();
    if (in.code.trimmed().isEmpty())
        return refuse(out, CodeCaption + QStringLiteral("不能为空！"), Hint, GoodsBox::Code);
    if (in.name.trimmed().isEmpty())
        return refuse(out, NameCaption + QStringLiteral("不能为空！"), Hint);
    // A figure that is no number is refused, never stored as 0.
    for (const auto& [text, caption, used] :
         {std::tuple{&in.cost, CostCaption, in.costEditable}, {&in.salePrice, QStringLiteral("销售参考价"), true},
          {&in.minStock, QStringLiteral("库存底限"), true}, {&in.maxStock, QStringLiteral("库存上限"), true},
          {&in.openingQty, QStringLiteral("初始数量"), ctx.mayEditOpening},
          {&in.openingAmount, QStringLiteral("初始金额"), ctx.mayEditOpening},
          {&in.refPrice, QStringLiteral("入库参考价"), true}, {&in.feeRate, QStringLiteral("费用率"), true}})
        if (used && !TypedNumber(*text))
            return refuse(out, caption + QStringLiteral("：") + NotANumberText(*text), Hint);
    // The code is stripped only after the empty check, so a code typed as blanks alone gets the
    // "empty" message.
    in.code = removeBlanks(in.code);
    SqlSafe(in.code);
    if (in.code.contains(QLatin1Char('#')))
        return refuse(out, CodeCaption + QStringLiteral("中不能包含[#]这个符号！"), QString(), GoodsBox::Code);
    // The test goes through BoxValue, so only a unit whose value is non-zero is refused here.
    if (BoxValue(in.unit) != 0)
        return refuse(out, QStringLiteral("计量单位不能是数字!"), QString());
    in.unit = in.unit.trimmed();
    SqlSafe(in.unit);
    in.code = removeLineBreaks(in.code);
    SqlSafe(in.name);
    SqlSafe(in.spec);
    SqlSafe(in.cost);
    // The remark keeps quotes as typed (it is bound, never spliced into SQL);
    // only its line breaks go, so it is stored as one line.
    in.remark = removeLineBreaks(in.remark).trimmed();
    in.code = starToX(in.code);
    in.name = starToX(in.name);
    if (!in.spec.isEmpty())
        in.spec = starToX(in.spec);

    // This stays empty when the supplier box is hidden or left empty, and the empty code is then
    // stored in Gys.
    QString supplierCode;
    if (in.supplierShown) {
        SqlSafe(in.supplier);
        if (!in.supplier.isEmpty()) {
            // The code must name a supplier row in TA1. Otherwise the save is refused. If it does,
            // the box is rewritten as code.name from the stored name, whatever name was typed.
            supplierCode = CodeOfItem(in.supplier, {.leadingPointIsCode = true});
            const QString name = SqlScalar(db, QStringLiteral("SELECT F2 FROM TA1 WHERE LB = ? AND F1 = ?"),
                                           {::code(UnitKind::Supplier), supplierCode});
            if (name.isEmpty())
                return refuse(out, QStringLiteral("[") + supplierCode + QStringLiteral("]不是有效的供应商编码！"), QString());
            in.supplier = supplierCode + QLatin1Char('.') + name;
        }
    }

    const QString categoryText = in.category.trimmed();
    if (categoryText.isEmpty())
        return refuse(out, CategoryCaption + QStringLiteral("不能为空！"), Hint);
    // Only the code is kept in `in.category`, and the name found in TA3 goes back in categoryName.
    // A code with no name is refused.
    const QString categoryCode = CodeOfItem(categoryText, {.trimmed = true, .leadingPointIsCode = true});
    out.categoryName = SqlScalar(db, QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = ?"), {categoryCode}).trimmed();
    if (out.categoryName.isEmpty())
        return refuse(out, CategoryCaption + QStringLiteral("编码输入错误！"), Hint, GoodsBox::Category);
    in.category = categoryCode;

    const QString code = in.code.trimmed();
    // The goods that holds the code, other than the one being edited.
    const QString holder =
        adding ? SqlScalar(db, QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = ?"), {code})
               : SqlScalar(db, QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = ? AND F1 <> ?"), {code, ctx.editStartCode});
    // A look-up that cannot be read finds no holder and the save goes on: the check
    // inside the save's transaction below still keeps the code to one goods.
    const bool taken = adding ? SqlScalarChecked(db, QStringLiteral("SELECT 1 FROM TA4 WHERE F1 = ?"), {code}).found()
                              : SqlScalarChecked(db, QStringLiteral("SELECT 1 FROM TA4 WHERE F1 = ? AND F1 <> ?"),
                                                 {code, ctx.editStartCode})
                                    .found();
    // A taken code returns without any write. A suggestion is looked up only when ctx.pinyinCodes
    // is set, and the window offers it.
    if (taken) {
        out.status = GoodsSaveOutcome::Status::DuplicateCode;
        out.title = Hint;
        out.focus = GoodsBox::Code;
        if (ctx.pinyinCodes) {
            out.suggestion = SuggestFreeCode(db, code);
            out.message = QStringLiteral("[") + holder + QStringLiteral("]已经使用了") + code +
                          QStringLiteral("这个编码，请重新设置编码后再点击[保存]！\r\r建议使用[") + out.suggestion +
                          QStringLiteral("]，是否采纳这个建议？");
        } else {
            out.message = QStringLiteral("[") + holder + QStringLiteral("]已经使用了") + code +
                          QStringLiteral("这个编码，请重新设置编码!");
        }
        return out;
    }

    // Only a new goods is checked, and only against an exact match of both name and spec. The
    // AskSameName answer expects the window to call again with sameNameConfirmed set.
    if (adding && !ctx.sameNameConfirmed) {
        const QString same = SqlScalar(db, QStringLiteral("SELECT F1 FROM TA4 WHERE F2 = ? AND F5 = ?"), {in.name, in.spec});
        if (!same.isEmpty()) {
            out.status = GoodsSaveOutcome::Status::AskSameName;
            out.focus = GoodsBox::Spec;
            out.message = QStringLiteral("在系统内已经设置过名称为[") + in.name + QStringLiteral("] 规格为[") + in.spec +
                          QStringLiteral("]的货品编码为[") + same +
                          QStringLiteral("]。\r\r您确实要新建这个名称和规格相同但货品编码不同的档案吗？");
            return out;
        }
    }

    // Opening figures.
    const QString& priceFormat = ctx.rules.priceFormat;
    Opening stored;
    double storedFje = 0;
    // An edited goods that has vanished since the edit began is refused here, before the
    // transaction. Its stored figures are read only in this case.
    if (!adding) {
        const RecordSet rs = db.query(QStringLiteral("SELECT V3, V4, V5, F11, Fje FROM TA4 WHERE F1 = ?"), {ctx.editStartCode});
        if (rs.isEmpty())
            return refuse(out, QStringLiteral("[") + ctx.editStartCode + QStringLiteral("]这个货品已经不存在，无法保存！"), Hint);
        stored = {rs.value(0, 0).toDouble(), rs.value(0, 1).toDouble(), rs.value(0, 2).toDouble()};
        storedFje = rs.value(0, 4).toDouble();
        out.hasStructure = rs.text(0, 3) == QLatin1String("1");
    }
    Opening opening;
    // Without the right to edit them, the boxes are ignored and the stored opening figures are
    // used.
    if (adding || ctx.mayEditOpening) {
        opening.qty = BoxValue(in.openingQty);
        opening.amount = BoxValue(in.openingAmount);
    } else {
        opening.qty = stored.qty;
        opening.amount = stored.amount;
    }
    // On add, the cost box must match amount / quantity in the price format. For example, quantity
    // 4 and amount 150 give 37.5. A typed 40 yields a notice and the cost becomes 37.5, and the
    // save continues.
    if (adding && opening.qty != 0) {
        const double quotient = opening.amount / opening.qty;
        const QString should = FormatNumber(quotient, priceFormat);
        if (FormatNumber(BoxValue(in.cost), priceFormat) != should) {
            out.notices << CostCaption + QLatin1Char(' ') + in.cost + QStringLiteral(" 与年初数量金额不相符,\r\r当前成本单价应为: ") +
                               should + QStringLiteral(" !\r\r系统将强制更正!");
            in.cost = NumText(quotient);
        }
    }
    opening.price = openingPrice(opening.qty, opening.amount, in, stored.price);

    const bool renamed = !adding && code != ctx.editStartCode;
    // The opening figures change with the quantity or the amount as the list
    // showed them only: a cost typed for a goods without opening quantity
    // leaves its history as posted.
    const bool openingChanged = !adding && ctx.mayEditOpening &&
                                (opening.qty != BoxValue(ctx.shownOpeningQty) ||
                                 opening.amount != BoxValue(ctx.shownOpeningAmount));

    // The code check is repeated inside the transaction, so the insert or rename below sees the
    // same state as the check.
    Transaction tx(db);
    // Another workstation may have taken the code since the check above.
    if (db.scalarRow(QStringLiteral("SELECT 1 FROM TA4 WHERE F1 = ?") + (adding ? QString() : QStringLiteral(" AND F1 <> ?")),
                     adding ? QVariantList{code} : QVariantList{code, ctx.editStartCode})
            .has_value()) {
        out.status = GoodsSaveOutcome::Status::DuplicateCode;
        out.title = Hint;
        out.focus = GoodsBox::Code;
        out.message = QStringLiteral("[") + code + QStringLiteral("]这个编码刚刚被其他用户使用，请重新设置编码!");
        return out;
    }

    // A goods not ticked as composite stores 0 as its structure total.
    const double structureTotal = in.composite ? StructureTotal(in.structure) : 0;
    // The class is the window's: a goods saved where the composite box is
    // offered (the finished-products file) belongs there, ticked or not, so it
    // stays in the list it was saved from; elsewhere it is a part.
    const int goodsClass = ::code(in.structureOffered ? GoodsClass::Product : GoodsClass::Part);
    // The order matches the first 16 columns of both the INSERT and the UPDATE below (Gys through
    // V2). A value added here needs its column added at the same place in both statements.
    const QVariantList common{supplierCode,
                              in.location,
                              BoxValue(in.feeRate),
                              goodsClass,
                              BoxValue(in.refPrice),
                              structureTotal,
                              code,
                              in.name.trimmed(),
                              in.category,
                              in.unit,
                              in.spec.trimmed(),
                              in.remark,
                              BoxValue(in.salePrice),
                              in.picture,
                              BoxValue(in.minStock),
                              BoxValue(in.maxStock)};
    // This runs inside the transaction, before F711 is written, so a database without that column
    // gains it first.
    AddGoodsF711Column(db);
    if (adding) {
        QVariantList values = common;
        values << opening.qty << opening.amount << BoxValue(in.cost) << opening.qty << opening.price << opening.amount;
        db.execute(QStringLiteral("INSERT INTO TA4 (Gys, HW, F701, Fcplj, RkF7, F711, F1, F2, F3, F4, F5, F6, F71, F9, V1, V2, "
                                  "F8, Fje, F7, V3, V4, V5, F11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, '0')"),
                   values);
        out.cost = BoxValue(in.cost);
        out.stockQty = opening.qty;
        out.stockAmount = opening.amount;
    } else {
        QVariantList values = common;
        // The WHERE uses the code at edit start, so setting F1 to the new code renames the row
        // itself.
        values << ctx.editStartCode;
        db.execute(QStringLiteral("UPDATE TA4 SET Gys = ?, HW = ?, F701 = ?, Fcplj = ?, RkF7 = ?, F711 = ?, F1 = ?, F2 = ?, "
                                  "F3 = ?, F4 = ?, F5 = ?, F6 = ?, F71 = ?, F9 = ?, V1 = ?, V2 = ? WHERE F1 = ?"),
                   values);
        // Code references outside TA4 follow a rename. TB1.zzcp is matched without regard to case,
        // and Bom on both its product and part side.
        if (renamed) {
            const QVariantList names{code, ctx.editStartCode};
            db.execute(QStringLiteral("UPDATE TB11 SET F1 = ? WHERE F1 = ?"), names);
            // The product an outbound document assembled is named by its code too.
            db.execute(QStringLiteral("UPDATE TB1 SET zzcp = ? WHERE zzcp = ? COLLATE NOCASE"), names);
            db.execute(QStringLiteral("UPDATE Bom SET F0 = ? WHERE F0 = ?"), names);
            db.execute(QStringLiteral("UPDATE Bom SET F1 = ? WHERE F1 = ?"), names);
            db.execute(QStringLiteral("UPDATE KhPrice SET F1 = ? WHERE F1 = ?"), names);
            db.execute(QStringLiteral("UPDATE RkPrice SET F1 = ? WHERE F1 = ?"), names);
        }
        // New opening figures are written, then RecostGoods updates qty, price and amount in
        // place. Those results become the outcome's cost, stock and amount.
        if (openingChanged) {
            db.execute(QStringLiteral("UPDATE TA4 SET V3 = ?, V4 = ?, V5 = ? WHERE F1 = ?"),
                       {opening.qty, opening.price, opening.amount, code});
            double qty = opening.qty, price = opening.price, amount = opening.amount, outPrice = 0;
            RecostGoods(db, ctx.rules, code, qty, price, amount, QString(), outPrice);
            out.cost = price;
            out.stockQty = qty;
            out.stockAmount = amount;
            const QString shown = FormatNumber(BoxValue(in.cost), priceFormat);
            if (qty != 0 && shown != FormatNumber(amount / qty, priceFormat))
                out.notices << QStringLiteral("由于您修改了初始数量或初始金额，当前") + CostCaption + QLatin1Char(' ') + in.cost +
                                   QStringLiteral(" 也随之发生变化,\r\r当前成本单价应为: ") +
                                   FormatNumber(amount / qty, priceFormat) + QStringLiteral("\r\r系统已自动更新!");
        } else {
            // The running figures are read after the update, as posting left them. The stock
            // amount comes from the value read before the transaction.
            const RecordSet rs = db.query(QStringLiteral("SELECT F7, F8 FROM TA4 WHERE F1 = ?"), {code});
            out.cost = rs.value(0, 0).toDouble();
            out.stockQty = rs.value(0, 1).toDouble();
            out.stockAmount = storedFje;
        }
        // A goods without stock takes the cost typed for it: no quantity in
        // stock carries another average, and the next receipt averages from
        // this one. Without an opening quantity it is the opening price too.
        if (in.costEditable && out.stockQty == 0) {
            out.cost = BoxValue(in.cost);
            db.execute(QStringLiteral("UPDATE TA4 SET F7 = ? WHERE F1 = ?"), {out.cost, code});
            if (opening.qty == 0)
                db.execute(QStringLiteral("UPDATE TA4 SET V4 = ? WHERE F1 = ?"), {out.cost, code});
        }
    }

    // An unticked composite box passes an empty structure, and F11 follows what SaveStructure
    // returns.
    if (in.structureOffered) {
        out.hasStructure = SaveStructure(db, code, in.composite ? in.structure : QVector<StructureLine>());
        db.execute(QStringLiteral("UPDATE TA4 SET F11 = ? WHERE F1 = ?"),
                   {out.hasStructure ? QStringLiteral("1") : QStringLiteral("0"), code});
    }

    out.refPrice = BoxValue(in.refPrice);
    if (ctx.inboundRefPrice) {
        if (ctx.costPlusFeePrice && in.structureOffered && in.composite) {
            // Cost plus fee: with fee rate 0.1 and structure cost 200, the reference price is 220,
            // rounded to the price pattern.
            out.refPrice = RoundToPattern((1 + BoxValue(in.feeRate)) * BomCostSum(db, code), priceFormat);
            db.execute(QStringLiteral("UPDATE TA4 SET RkF7 = ? WHERE F1 = ?"), {out.refPrice, code});
        }
        // A history row is written only for a non-zero price that differs from the one at edit
        // start. Since that is 0 when adding, any non-zero price on add is recorded.
        if (out.refPrice != 0 && out.refPrice != ctx.editStartRefPrice)
            db.execute(QStringLiteral("INSERT INTO RkPrice (F1, F7, F9, F10) VALUES (?, ?, ?, ?)"),
                       {code, out.refPrice, ctx.operatorName,
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    tx.commit();
    // Saved is set only after the commit, so a throw from any write never reports a save.
    out.status = GoodsSaveOutcome::Status::Saved;
    return out;
}

bool GoodsCodeInUse(const Database& db, const QString& code)
{
    // An empty code counts as in use. Only TB11 is searched, and the query stops at the first line
    // found.
    const QString c = code.trimmed();
    if (c.isEmpty())
        return true;
    return db.scalarRow(QStringLiteral("SELECT 1 FROM TB11 WHERE F1 = ? LIMIT 1"), {c}).has_value();
}

void DeleteGoods(Database& db, const QString& code)
{
    const QString c = code.trimmed();
    // Structure rows go on both sides: the goods' own structure (F0) and every line using it as a
    // part (F1).
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM TA4 WHERE F1 = ?"), {c});
    db.execute(QStringLiteral("DELETE FROM Bom WHERE F1 = ? OR F0 = ?"), {c, c});
    tx.commit();
}

QString NextSerialCode(const QString& last)
{
    int p = last.size();
    // This walks back over trailing ASCII digits only. "R-7" stops before "7", giving "R-" plus
    // "8".
    while (p > 0 && last.at(p - 1) >= QLatin1Char('0') && last.at(p - 1) <= QLatin1Char('9'))
        --p;
    const QString digits = last.mid(p);
    const int width = int(digits.size());
    qint64 k = 1;
    if (!digits.isEmpty()) {
        bool ok = false;
        // More than 18 digits gives -1 without calling toLongLong, so an overflowing number
        // returns "" just as one at or past the 32-bit maximum does.
        const qint64 n = digits.size() > 18 ? -1 : digits.toLongLong(&ok);
        if (!ok || n < 0 || n >= std::numeric_limits<qint32>::max())
            return QString();
        k = n + 1;
    }
    QString number = QString::number(k);
    // Zero padding keeps the old width when the number grows shorter than it. A longer number is
    // kept whole, as with "99" giving "100".
    if (number.size() < width)
        number = QString(width - number.size(), QLatin1Char('0')) + number;
    return last.left(p) + number;
}

QString SuggestFreeCode(const Database& db, const QString& code)
{
    // Each candidate costs one query outside any transaction. The check inside SaveGoods'
    // transaction still decides. After 999999 tries it gives "".
    for (int n = 1; n < 1000000; ++n) {
        const QString candidate = code + (n < 1000 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : QString::number(n));
        if (!db.scalarRow(QStringLiteral("SELECT 1 FROM TA4 WHERE F1 = ?"), {candidate}).has_value())
            return candidate;
    }
    return QString();
}

void ConvertGoodsClass(Database& db, const QString& code, GoodsClass target)
{
    // Only Fcplj changes. The structure and the figures stay as they were.
    db.execute(QStringLiteral("UPDATE TA4 SET Fcplj = ? WHERE F1 = ?"), {::code(target), code.trimmed()});
}

void AddGoodsF711Column(Database& db)
{
    // The ALTER runs only when the column is missing, and tryExecute lets it fail without
    // throwing.
    if (!db.columnExists(QStringLiteral("TA4"), QStringLiteral("F711")))
        db.tryExecute(QStringLiteral("ALTER TABLE TA4 ADD COLUMN F711 REAL DEFAULT 0"));
}

void SetGoodsRefPrice(Database& db, const QString& code, double price)
{
    // Unlike SaveGoods, this writes no RkPrice history row.
    db.execute(QStringLiteral("UPDATE TA4 SET RkF7 = ? WHERE F1 = ?"), {price, code.trimmed()});
}
