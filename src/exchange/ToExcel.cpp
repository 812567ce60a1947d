/*
 * Builds the export dialog and runs one export of a grid to a workbook, CSV or picture file. The
 * constructor restores the last type and version from the user's setting. browse picks the target
 * and keeps the type combo and the path's extension in step. exportClicked checks the path, and
 * runExport hands the work to one of three writers. After a successful export, Cmd0 opens the
 * written file instead of exporting. done stores the choice again, and ToExcel builds the export
 * source from app.ExportColKinds, which must be filled before the call.
 */
#include "exchange/ToExcel.h"

#include "core/App.h"
#include "widgets/BusyPointer.h"
#include "core/Files.h"
#include "core/MainFrame.h"
#include "exchange/GridExport.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Spreadsheet.h"
#include "platform/UserSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Done = QStringLiteral("数据导出完成！");
const QString ExportCaption = QStringLiteral("导出数据");
const QString OpenCaption = QStringLiteral("打开文件");
// Grids with more rows than this make the picture export ask before writing; exactly 1000 rows
// does not ask.
constexpr int PictureQuestionRows = 1000;
// The carriage-return character (code 13), used to break lines in every composed message.
const QChar CR(13);
// The numbers that name a failing writer in the error log and in the title
// of the message shown when the log cannot be written.
enum ExportStep { WorkbookStep = 1, CsvStep = 2, PictureStep = 3 };

}  // namespace

ToExcelForm::ToExcelForm(App& a, GridExportSource source, const QString& name, QWidget* parent)
    : FormDialog(parent), app(a), src(std::move(source)), TName(name)
{
    setObjectName(QStringLiteral("ToExcel"));
    setWindowTitle(ExportCaption);
    CmbLX = new QComboBox(this);
    CmbLX->setObjectName(QStringLiteral("CmbLX"));
    Cmb = new QComboBox(this);
    Cmb->setObjectName(QStringLiteral("Cmb"));
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    CmdSaveTo = new QPushButton(QStringLiteral("浏览"), this);
    CmdSaveTo->setObjectName(QStringLiteral("CmdSaveTo"));
    Cmd0 = new QPushButton(ExportCaption, this);
    Cmd0->setObjectName(QStringLiteral("Cmd0"));
    Cmd1 = new QPushButton(QStringLiteral("返回上层"), this);
    Cmd1->setObjectName(QStringLiteral("Cmd1"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("文件类型:"), CmbLX);
    form->addRow(QStringLiteral("Excel版本:"), Cmb);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Txt, 1);
    pathRow->addWidget(CmdSaveTo);
    form->addRow(QStringLiteral("保存到:"), pathRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd0);
    buttons->addWidget(Cmd1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
    resize(520, 180);

    // The workbook versions are kept so that the remembered choice reads the
    // same; every version writes the one .xlsx format.
    Cmb->addItems({QStringLiteral("EXCEL 8.0"), QStringLiteral("EXCEL 7.0"), QStringLiteral("EXCEL 5.0")});
    CmbLX->addItems({QStringLiteral("Excel 工作簿(*.xlsx)"), QStringLiteral("Excel CSV(逗号分隔)(*.csv)"),
                     QStringLiteral("图片文件(*.jpg)")});
    // A stored 8 selects CSV and 9 selects picture; any other number is a workbook version index.
    // For example, "1" gives workbook with EXCEL 7.0. Text that is no number reads as 0, and an
    // out-of-range value such as 5 leaves no version selected (-1).
    const int stored = GetSetting(settingApp(), settingSection(), settingKey()).trimmed().toInt();
    if (stored == 8) {
        CmbLX->setCurrentIndex(1);
        Cmb->setCurrentIndex(0);
    } else if (stored == 9) {
        CmbLX->setCurrentIndex(2);
        Cmb->setCurrentIndex(0);
    } else {
        CmbLX->setCurrentIndex(0);
        Cmb->setCurrentIndex(stored >= 0 && stored < Cmb->count() ? stored : -1);
    }

    // An empty path stays empty, so picking a type never leaves a bare extension in the box.
    connect(CmbLX, &QComboBox::currentIndexChanged, this, [this] {
        if (!Txt->text().isEmpty())
            ApplyTypeExtension();
    });
    connect(CmdSaveTo, &QPushButton::clicked, this, &ToExcelForm::browse);
    // Cmd0 has two roles. Before a successful export it exports; after one, its caption is
    // OpenCaption and it opens the file.
    connect(Cmd0, &QPushButton::clicked, this, [this] {
        if (exported)
            OpenExportedFile();
        else
            exportClicked();
    });
    connect(Cmd1, &QPushButton::clicked, this, &QDialog::reject);
}

// Any index other than 0 or 1, including -1 for no selection, gives ".jpg".
QString ToExcelForm::extension(int type) const
{
    switch (type) {
    case 0:
        return QStringLiteral(".xlsx");
    case 1:
        return QStringLiteral(".csv");
    default:
        return QStringLiteral(".jpg");
    }
}

void ToExcelForm::ApplyTypeExtension()
{
    QString path = Txt->text();
    // The last separator of either kind counts, and -1 (none) makes the whole path the name part.
    // Only a dot in the name part is cut. For example, "C:/a.b/out" becomes "C:/a.b/out.xlsx", and
    // "out.txt" with CSV selected becomes "out.csv".
    const int slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString namePart = path.mid(slash + 1);
    if (namePart.contains(QLatin1Char('.')))
        path.truncate(path.lastIndexOf(QLatin1Char('.')));
    Txt->setText(path + extension(CmbLX->currentIndex()));
}

void ToExcelForm::browse()
{
    const QString filter = QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx|Excel CSV(逗号分隔)(*.csv)|*.csv|图片文件(*.jpg)|*.jpg");
    QString proposed = Txt->text();
    // An empty box proposes the window's name with the selected type's extension.
    if (proposed.isEmpty() && !TName.isEmpty())
        proposed = TName + extension(CmbLX->currentIndex());
    // The dialog opens on the selected type; an existing file is refused below
    // with the window's own message, so the dialog does not ask first.
    SaveFileChoice choice;
    choice.filterIndex = qMax(0, CmbLX->currentIndex());
    choice.askBeforeReplacing = false;
    const QString chosen = Dialogs().saveFile(QStringLiteral("导出数据保存到..."), proposed, filter, choice);
    if (chosen.isEmpty())
        return;
    // A non-empty result from FileExists means the file is present, so an existing name is refused
    // rather than replaced.
    if (!FileExists(chosen).isEmpty()) {
        MsgBox(QStringLiteral("目标文件夹存在同名文件，请更换文件名！"));
        return;
    }
    Txt->setText(chosen);
    const QString upper = chosen.toUpper();
    int type = CmbLX->currentIndex();
    // The type follows the chosen name's ending, case-insensitively. Names of six characters or
    // fewer keep the combo's type. ".xls" counts as workbook and ".bmp" as picture;
    // ApplyTypeExtension then rewrites the ending, so "report.xls" becomes "report.xlsx".
    if (chosen.size() > 6) {
        if (upper.endsWith(QLatin1String(".XLSX")) || upper.endsWith(QLatin1String(".XLS")))
            type = 0;
        else if (upper.endsWith(QLatin1String(".CSV")))
            type = 1;
        else if (upper.endsWith(QLatin1String(".BMP")) || upper.endsWith(QLatin1String(".JPG")))
            type = 2;
    }
    // The signal is blocked so the extension is applied once, by the explicit call below, and not
    // again by the combo's change handler.
    const QSignalBlocker block(CmbLX);
    CmbLX->setCurrentIndex(type);
    ApplyTypeExtension();
}

void ToExcelForm::exportClicked()
{
    const QString path = Txt->text();
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("请首先选择文件保存位置!"));
        return;
    }
    // Existence is checked again at export time, since the path can be typed into the box or the
    // file can appear after browsing.
    if (!FileExists(path).isEmpty()) {
        MsgBox(QStringLiteral("已经存在[") + path +
               QStringLiteral("]这个文件，请点击[浏览]按钮重新设置文件存放位置及文件名。"));
        return;
    }
    QString note;
    // The window takes no input from the writer's start until the export has been told,
    // done or failed.
    const BusyWindow held(this, BusyWindow::Pointer::AsItIs);
    // On failure or a declined picture question, nothing is locked and the window can export
    // again.
    if (!runExport(note))
        return;
    // Completion is reported only now that the file stands under its name.
    setWindowTitle(Done);
    CmdSaveTo->setEnabled(false);
    Cmb->setEnabled(false);
    CmbLX->setEnabled(false);
    Cmd0->setText(OpenCaption);
    exported = true;
    MsgBox(note.isEmpty() ? Done : Done + CR + CR + note);
}

bool ToExcelForm::runExport(QString& note)
{
    const QString path = Txt->text();
    const int type = CmbLX->currentIndex();
    // Index 2 is picture and 1 is CSV; 0 and -1 both mean workbook.
    const int step = type == 2 ? PictureStep : type == 1 ? CsvStep : WorkbookStep;
    // An unexpected failure goes to the error log, which tells the user; only
    // when the log cannot be written is the failure's own description shown.
    auto failed = [&](const QString& description, const QString& csvLine) {
        setWindowTitle(ExportCaption);
        // When the error log takes the failure, nothing more is shown. Otherwise, the workbook
        // step's text suggests CSV instead, and the message title is the step's number.
        if (WriteErrorLog(app, QStringLiteral("ToExcel"), step, description + CR + csvLine))
            return;
        const QString text = step == WorkbookStep
                                 ? QStringLiteral("导出数据到.XLS文件时出错，提示信息:") + CR + description + CR +
                                       QStringLiteral("您可以更换导出文件类型为.CSV然后再导出数据！")
                                 : description;
        MsgBox(text, MB::OKOnly | MB::Information, QString::number(step));
    };
    try {
        // Each writer gets a callback that fills the row number into the prefix's %1.
        // processEvents lets the new caption paint while the writer holds the thread.
        auto progress = [this](const QString& prefix) {
            // Every row repaints the caption.
            return [this, prefix](int row) {
                setWindowTitle(prefix.arg(row));
                QApplication::processEvents();
            };
        };
        if (step == PictureStep) {
            // Declining the question returns false with no message, so the file is not written and
            // the title is unchanged.
            if (src.grid->rows() > PictureQuestionRows &&
                MsgBox(QStringLiteral("您要导出的数据行数超过1000条，以图片格式保存图片尺寸会比较大，建议您改用Excel文件格式。") +
                           CR + CR + QStringLiteral("确定要继续保存图片文件吗？"),
                       MB::OKCancel | MB::Information) != MB::OK)
                return false;
            BusyPointer busy;
            ExportGridToPicture(src.grid, path);
        } else if (step == CsvStep) {
            note = ExportGridToCsv(src, path, progress(QStringLiteral("正在导出第 %1 行")));
        } else {
            // A workbook export with no version selected stores version 0, so done() has a choice
            // to remember.
            if (Cmb->currentIndex() < 0)
                Cmb->setCurrentIndex(0);
            ExportGridToWorkbook(src, path, progress(QStringLiteral("正在读取第 %1 行")), [this] {
                setWindowTitle(QStringLiteral("读取数据完毕,准备导出到Excel文件 "));
                QApplication::processEvents();
            });
        }
        return true;
    } catch (const CsvExportError& e) {
        failed(e.message(), e.line());
    } catch (const SpreadsheetError& e) {
        if (step == WorkbookStep) {
            // The workbook could not be written: its cause is told as it is.
            setWindowTitle(ExportCaption);
            MsgBox(e.message());
        } else {
            failed(e.message(), QString());
        }
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()), QString());
    }
    return false;
}

void ToExcelForm::OpenExportedFile()
{
    const QString path = Txt->text().trimmed();
    if (path.isEmpty())
        return;
    if (FileExists(path).isEmpty()) {
        MsgBox(QStringLiteral("指定文件已经被移除！"));
        return;
    }
    if (!OpenDocument(path))
        MsgBox(QStringLiteral("您的系统不支持由程序直接打开文件、或没有安装相关应用程序，") + CR + CR +
               QStringLiteral("请您到文件夹中尝试鼠标双击该文件打开文件。"));
}

void ToExcelForm::done(int r)
{
    const int type = CmbLX->currentIndex();
    // CSV (type 1) is stored as 8 and picture (type 2) as 9; a workbook stores its version index,
    // 0 to 2. Kind -1 (workbook without a version) is never stored, and an unchanged value is not
    // rewritten.
    const int kind = type > 0 ? 7 + type : Cmb->currentIndex();
    const QString stored = GetSetting(settingApp(), settingSection(), settingKey());
    if (kind >= 0 && stored.trimmed().toInt() != kind)
        SaveSetting(settingApp(), settingSection(), settingKey(), QString::number(kind));
    QDialog::done(r);
}

void ToExcel(App& app, Grid* grid, const QString& name, const QString& header, const QString& footer,
             int firstDataRow, QWidget* parent)
{
    GridExportSource src;
    src.grid = grid;
    src.colKinds = app.ExportColKinds;
    src.header = header;
    src.footer = footer;
    src.firstDataRow = firstDataRow;
    // Without a parent, the dialog sits over the main window's widget, or over nothing when there
    // is no main window.
    ToExcelForm form(app, std::move(src), name, parent ? parent : (app.MainWindow ? app.MainWindow->widget() : nullptr));
    form.exec();
}

void SetExportColKinds(App& app, const Grid* grid, const QList<int>& numericColumns)
{
    // One entry per column plus one more, all 0, then 1 for each listed numeric column. For
    // example, 5 columns give 6 entries. Indexes outside that range are skipped.
    app.ExportColKinds = QVector<qint16>(grid->cols() + 1, 0);
    for (int c : numericColumns)
        if (c >= 0 && c < app.ExportColKinds.size())
            app.ExportColKinds[c] = 1;
}
