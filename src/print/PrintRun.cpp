#include "print/PrintEngine.h"

#include "core/App.h"
#include "core/Files.h"
#include "platform/Printing.h"
#include "platform/SystemInfo.h"
#include "print/PageSurface.h"
#include "print/PrintSetStore.h"
#include "print/TemplateFile.h"

#include <QFileInfo>
#include <QTime>

using namespace LayoutWord;

namespace {

const QString Para = QStringLiteral("\r\r");

}  // namespace

PrintEngine::PrintEngine() = default;

bool PrintEngine::ReadTemplateFile(const QString& path, QStringList& lines)
{
    return TemplateFile::ReadFile(path, lines);
}

bool PrintEngine::ReadTemplateLines(const QStringList& lines)
{
    return TemplateFile::ReadLines(*this, lines, Pid);
}

QStringList PrintEngine::TemplateLines() const
{
    return TemplateFile::Lines(*this);
}

QString PrintEngine::SaveTemplate()
{
    return TemplateFile::Save(*this, RptFile);
}

bool PrintEngine::LoadTemplate(App& app, QList<PrintMessage>& messages)
{
    Porientation = 1;
    PaperName = QStringLiteral("A4");
    PaperW = 210;
    PaperH = 297;
    m_pageW = m_pageH = 0;
    TopMargin = LeftMargin = 0;
    ChangePrinterOrientation = true;
    DesignWidth = 0;
    LabMode = 0;
    PrinterFromTemplate.clear();
    m_currentPrinter.clear();
    m_currentFor.clear();
    const QString defaultFile = app.AppFolder + QStringLiteral("vxp.dat");
    int step = 10;
    // A fault that ends the loading: what went wrong, where, and at which step.
    const auto fatal = [this, &step](const std::exception& e) {
        return PrintMessage{QString::fromUtf8(e.what()) + Para +
                            QStringLiteral("请把以上出错信息反馈给Vorlix客服以便确认出错原因!\r") + RptFile +
                            QStringLiteral("    ") + MyPrinterName + QStringLiteral("\r出错行数:") +
                            QString::number(step)};
    };
    try {
        const PrintSetChoice choice = PrintSetStore(app.CurrentDatabase).Choose(Pid, app.OperatorCode, ComputerName, step);
        if (choice.found) {
            RptFile = PrintSetStore::FilePath(choice.file, app.AppFolder);
            ChangePrinterOrientation = choice.changePrinterOrientation;
        }
        if (!choice.printer.isEmpty())
            MyPrinterName = choice.printer;
    } catch (const std::exception& e) {
        messages << fatal(e);
        return false;
    }

    // Printer choice: the layout's printer when installed, else the default one.
    const QStringList printers = Printers().printerNames();
    if (printers.isEmpty())
        MyPrinterName.clear();
    else if (!printers.contains(MyPrinterName))
        MyPrinterName = Printers().defaultPrinterName();
    selectPrinter(MyPrinterName);

    step = 101;
    try {
        if (RptFile.isEmpty()) {
            messages << PrintMessage{QStringLiteral("您还没有设置打印模版文件！请进入打印机设置中添加文件！")};
            return true;
        }
        const bool haveDefault = !FileExists(defaultFile).isEmpty();
        bool missing = false;
        // A missing file is made from the default template; when its name
        // then is no template's name, a second copy under a template's name
        // is the one loaded. A copy that cannot be made ends the print run
        // with what went wrong: the user is never told of a file made that
        // is not there.
        if (FileExists(RptFile).isEmpty()) {
            if (!haveDefault) {
                missing = true;
            } else {
                TemplateFile::Copy(defaultFile, RptFile);
                messages << PrintMessage{QLatin1Char('[') + RptFile + QStringLiteral("]文件丢失！") + Para +
                                         QStringLiteral("系统自动建立！")};
            }
        }
        if (!missing && RptFile.right(3).toUpper() != QLatin1String("VXP")) {
            if (!haveDefault) {
                missing = true;
            } else {
                messages << PrintMessage{QLatin1Char('[') + RptFile + QStringLiteral("]不是有效的Vorlix打印模板文件！") +
                                         Para + QStringLiteral("系统自动建立新的模板！")};
                const QTime now = QTime::currentTime();
                RptFile = RptFile + QString::number(QDate::currentDate().day()) + QString::number(now.second()) +
                          QStringLiteral(".vxp");
                // The print set-up still names the old file, so the next
                // print makes a copy again, with this message again, until
                // a template is set in the print set-up.
                TemplateFile::Copy(defaultFile, RptFile);
            }
        }
        step = 110;
        LogopicPath = RptFile.left(RptFile.lastIndexOf(QLatin1Char('/')) + 1);
        TemplateVersion = 0;
        const QFileInfo info(RptFile);
        if (missing || !info.isFile() || info.isHidden()) {
            messages << PrintMessage{QLatin1Char('[') + RptFile + QStringLiteral("]文件丢失！") + Para +
                                     QStringLiteral("请进入打印机设置中设置打印模版文件！")};
            RptFile.clear();
            return true;
        }
        step = 120;
        QStringList lines;
        const QString fault = TemplateFile::Load(RptFile, lines);
        if (!fault.isEmpty()) {
            // A template that cannot be read, or a file that is no text at
            // all, never costs anyone their print set-up: the default
            // template serves this time, and nothing is saved over the file.
            messages << PrintMessage{QLatin1Char('[') + RptFile + QStringLiteral("]") + fault + QStringLiteral("！") +
                                     Para + QStringLiteral("本次使用默认模板打印。")};
            RptFile.clear();
            LogopicPath = defaultFile.left(defaultFile.lastIndexOf(QLatin1Char('/')) + 1);
            if (!TemplateFile::Load(defaultFile, lines).isEmpty())
                return true;
        }
        step = 130;
        const bool forThisLayout = ReadTemplateLines(lines);
        // A PRINTER line takes effect as the header is read, so one read
        // before a PID line of another layout holds too. The template's
        // printer serves this print; the layout's printer, which the print
        // set-up shows, stays as assigned.
        if (!PrinterFromTemplate.isEmpty())
            selectPrinter(PrinterFromTemplate);
        if (!forThisLayout) {
            const QString caption = [this] {
                for (const ItemRow& r : GdM)
                    if (r.owner.toUpper() == QLatin1String("CAPTION") && r.key.toUpper() == Value)
                        return r.value;
                return QString();
            }();
            messages << PrintMessage{QStringLiteral("对不起！Vorlix模版文件中的设置不是针对“") + caption +
                                     QStringLiteral("”的！") + Para + QStringLiteral("请重安装软件或与Vorlix客服联系！")};
            // Forgotten, so a later save cannot write this layout into another layout's file.
            RptFile.clear();
            return true;
        }
    } catch (const std::exception& e) {
        messages << fatal(e);
        return false;
    }
    return true;
}

void PrintEngine::selectPrinter(const QString& name)
{
    m_currentPrinter = name;
    m_currentFor = MyPrinterName;
}

QString PrintEngine::currentPrinter() const
{
    if (MyPrinterName != m_currentFor)
        return MyPrinterName;
    return m_currentPrinter.isEmpty() ? Printers().defaultPrinterName() : m_currentPrinter;
}

QString PrintEngine::OpenRecords(const Database& db)
{
    try {
        myrs = db.query(PrnSQL);
    } catch (const DbError& e) {
        myrs = RecordSet();
        m_firstLayout = false;
        return QStringLiteral("打印数据的查询语句有误，无法取得要打印的数据：") + Para + e.description();
    }
    const qint64 n = myrs.rowCount();
    if (n > 0)
        MainRcd = (n + labels()) / (labels() + 1);
    myrs.moveFirst();
    m_firstLayout = false;
    CurRcd = 0;
    return QString();
}

QString PrintEngine::ExportRows(const Database& db, int& columns, std::vector<QString>& cells) const
{
    RecordSet rows;
    try {
        rows = db.query(PrnSQL);
    } catch (const DbError& e) {
        return QStringLiteral("打印数据的查询语句有误，无法取得要打印的数据：") + Para + e.description();
    }
    if (rows.isEmpty())
        return QStringLiteral("没有数据可导出!");
    columns = rows.columnCount();
    cells.clear();
    cells.reserve(size_t(rows.rowCount()) * size_t(columns));
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            const QVariant v = rows.value(r, c);
            cells.push_back(v.isNull() ? QString() : v.toString());
        }
    return QString();
}

void PrintEngine::PrintPages(int first, int last, PageSurface& out, PageSurface& scratch)
{
    if (first == 0 && last == 0) {
        first = 1;
        last = MainPages;
    }
    CurPage = 1;
    CurRcd = 0;
    myrs.moveFirst();
    bool anyOnPaper = false;
    while (!myrs.eof()) {
        const bool onPaper = !((CurPage < first || CurPage > last) && MainPages != 0 && last != 0);
        PageSurface& target = onPaper ? out : scratch;
        if (onPaper && anyOnPaper)
            out.newPage();
        if (!onPaper)
            scratch.clear();
        PrepareSurface(target);
        const int before = myrs.position();
        RenderPage(target);
        anyOnPaper = anyOnPaper || onPaper;
        ++CurPage;
        // A layout without a usable record table takes no row: its one page,
        // drawn, is the whole print (walking on would print it for ever).
        if (myrs.position() == before)
            break;
    }
}

QString PrintEngine::PaperStatusText() const
{
    const QString word = Porientation == 1 ? QStringLiteral("纵向") : QStringLiteral("横向");
    if (PaperName.startsWith(QLatin1String("Vorlo")))
        return QStringLiteral("自定义纸张：( ") + ShortNumber(PaperW) + QStringLiteral("mm X ") + ShortNumber(PaperH) +
               QStringLiteral("mm )") + QChar(0x3000) + QStringLiteral(" 打印方向：") + word;
    return QStringLiteral("纸张：") + PaperName + QLatin1Char('(') + ShortNumber(PaperW) + QStringLiteral("mm X ") +
           ShortNumber(PaperH) + QStringLiteral("mm)   打印方向：") + word;
}

QString PrintEngine::PageStatusText() const
{
    if (MainPages <= 1)
        return QString();
    return QStringLiteral("共 %1 页 第 %2 页").arg(MainPages).arg(CurPage);
}

void PrintEngine::RestartPaging()
{
    myrs.moveFirst();
    CurPage = 1;
    MainPages = 1;
    PageRows = 0;
    CurRcd = 0;
    const qint64 n = myrs.rowCount();
    MainRcd = (n + labels()) / (labels() + 1);
}
