/*
 * Fills the lines of an open document from a spreadsheet. The form maps sheet columns to goods
 * code, quantity, price, amount, attribute and remark, and hides the choosers for columns the
 * document does not show. run hands the loaded grid, the layout and the mapping to RunLineImport
 * together with Loader. Afterwards it tells how many rows were written, missing or refused, and
 * lists rows whose numbers were invalid. Then it clears its own grid and sets the loader's PubSql
 * to "OK".
 */
#include "core/App.h"
#include "widgets/BusyPointer.h"
#include "exchange/ImportRuns.h"
#include "exchange/ImportWindows.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/LineGridHost.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QChar CR(13);
// A document column narrower than this many twips counts as hidden, and its chooser is hidden with
// it.
constexpr int HiddenColumnTwips = 5;

// Unlike the record imports, this kind also offers comma-separated .txt files and has no backup
// menu.
ImportForm::Kind lineKind()
{
    ImportForm::Kind k;
    k.txtIsText = true;
    k.textSheetItem = QStringLiteral("外部表");
    k.backupMenu = false;
    k.runCaption = QStringLiteral("&S.写入单据");
    k.openTitle = QStringLiteral("请选择Excel文件");
    k.filter = QStringLiteral("Excel 工作簿(*.xls)|*.xls;*.xlsx|Excel CSV(*.csv)|*.csv|"
                              "逗号分隔文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
    k.countPrefix = QStringLiteral("共有 ");
    k.fileLabel = QStringLiteral("Excel文件");
    k.textProgress = true;
    k.askForMapping = true;
    k.gridMarginTwips = 100;
    return k;
}

}  // namespace

DanExcelForm::DanExcelForm(App& a, LineGridHost& host, const LineImportLayout& l, QWidget* parent)
    : ImportForm(a, lineKind(), parent), Loader(host), layout(l), PD(l.stocktaking ? 1 : 0)
{
    setObjectName(QStringLiteral("DanExcel"));
    setWindowTitle(QStringLiteral("以Excel导入方式录入数据"));
    Stb = new QStatusBar(this);
    Stb->setObjectName(QStringLiteral("Stb"));
    Stb1 = new QLabel(Stb);
    Stb1->setObjectName(QStringLiteral("Stb1"));
    Stb2 = new QLabel(Stb);
    Stb2->setObjectName(QStringLiteral("Stb2"));
    Stb->addWidget(Stb1, 1);
    Stb->addWidget(Stb2, 1);

    const bool attr = !app.HpsxName.isEmpty();
    Grid* gd = host.GdMx();
    // The quantity caption is the header of the document's own quantity column, taken from row 0
    // of its line grid.
    const QStringList captions{app.GoodsTerm + QStringLiteral("编码"), gd->textMatrix(0, l.qty),
                               QStringLiteral("单价"), QStringLiteral("金额"), app.HpsxName, QStringLiteral("备注")};
    for (int k = 0; k < captions.size(); ++k) {
        // Without an attribute the remark row takes the attribute row's place.
        const int place = !attr && k == 5 ? 4 : k;
        addMappingRow(k, k, captions.at(k), 0, place);
    }
    Lab[0]->setStyleSheet(QStringLiteral("color: red"));
    // Maps each chooser index to the host grid column it fills. Only entries 1 to 4 are checked
    // below, because the code and remark choosers are never hidden.
    const int columnOf[] = {0, l.qty, l.price, l.amount, l.attr, l.remark};
    for (int k = 1; k <= 4; ++k) {
        // For a stocktaking, only code, quantity and remark stay shown, plus the attribute when
        // one is named, unless a column is too narrow.
        const bool hidden = (k == 4 && !attr) || (l.stocktaking && (k == 2 || k == 3)) ||
                            gd->colWidth(columnOf[k]) < HiddenColumnTwips;
        Lab[k]->setVisible(!hidden);
        CmbCol[k]->setVisible(!hidden);
    }
    showHint(QStringLiteral("请点击[…]按钮选择Excel文件"));
    resize(760, 480);
}

QWidget* DanExcelForm::ownStatusBar() const { return Stb; }

void DanExcelForm::showHint(const QString& text) { Stb1->setText(text); }

void DanExcelForm::showProgress(const QString& text) { Stb2->setText(text); }

QString DanExcelForm::closeQuestion() const
{
    // mid(3) drops the first three characters of the run caption "&S.写入单据", so the question names
    // the menu item as "写入单据".
    return QStringLiteral("您尚未完成Excel数据导入工作，请在正确设置后点击[") + Menu_Run->text().mid(3) +
           QStringLiteral("]。") + CR + CR + QStringLiteral("如果现在退出本窗口，将取消本次导入操作。") + CR + CR +
           QStringLiteral("确定要退出吗？");
}

void DanExcelForm::run()
{
    if (!loaded()) {
        MsgBox(QStringLiteral("请先选择Excel文件，之后再进行写入操作！"));
        return;
    }
    if (mappingText(LCode).isEmpty()) {
        MsgBox(QStringLiteral("必须指定哪一列为") + Lab[0]->text() + QStringLiteral("！"));
        return;
    }
    // A letter that names no column is refused before any line is touched.
    if (const QString problem = MappingProblem(*Gd->gridModel(), mappingTexts(), mappingCaptions()); !problem.isEmpty()) {
        MsgBox(problem);
        return;
    }
    showHint(QStringLiteral("正在写入单据明细……"));
    LineImportOutcome out;
    {
        // The window takes no input under the hourglass while the lines are written.
        const BusyWindow busy(this);
        // The callback lets pending events run, such as repaints of the progress text, while
        // BusyWindow keeps input off.
        out = RunLineImport(app, Loader, layout, *Gd->gridModel(), mappingTexts(), [] { QApplication::processEvents(); });
    }
    const QString code = Lab[0]->text();
    // Rows whose figures are no numbers: said row by row, first the first few.
    QString problems;
    // At most ten rows are listed: with 12 bad rows, the text gives the count 12, the first ten
    // rows, then "……".
    if (!out.problems.isEmpty())
        problems = QStringLiteral("\r\r以下 %1 行数据的数字无效，没有写入单据：\r").arg(out.problems.size()) +
                   out.problems.mid(0, 10).join(QLatin1Char('\r')) +
                   (out.problems.size() > 10 ? QStringLiteral("\r……") : QString());
    if (out.written == 0)
        showHint(QStringLiteral("导入失败，请检查") + code + QStringLiteral("等项目是否对应正确的列"));
    // When nothing was written, the message gives invalid numbers as the cause if there were any.
    // Otherwise it points at unknown goods or a wrong mapping.
    if (out.written == 0 && !problems.isEmpty()) {
        MsgBox(QStringLiteral("导入数据失败！") + problems);
        return;
    }
    if (out.written == 0) {
        MsgBox(QStringLiteral("导入数据失败！可能是系统基础数据中不存在您导入的") + app.GoodsTerm +
               QStringLiteral("档案，或您的设置有误！"));
        return;
    }
    QString text = QStringLiteral("成功写入 %1 行数据").arg(out.written);
    if (out.missing > 0)
        text += QStringLiteral("，有 %1 行数据因为系统内不存在指定的%2而无法写入单据").arg(out.missing).arg(code);
    if (out.refused > 0)
        text += QStringLiteral("，有 %1 行数据被单据拒绝（如重复的%2）而没有写入").arg(out.refused).arg(code);
    MsgBox(text + QStringLiteral("！") + problems);
    showHint(QStringLiteral("数据已成功写入单据，请点击[返回]继续编辑单据"));
    // Only after a successful run is the sheet grid cleared and PubSql set to "OK" on the loader
    // shared with the host.
    clearGrid();
    Loader.PubSql() = QStringLiteral("OK");
}

// The caption given replaces the title the constructor set.
void DanExcel(App& app, LineGridHost& host, const LineImportLayout& layout, const QString& caption, QWidget* parent)
{
    DanExcelForm form(app, host, layout, parent);
    form.setWindowTitle(caption);
    form.exec();
}
