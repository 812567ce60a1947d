/*
 * Test helpers for the print engine. FakePrinters stands in for the printer system and turns each
 * job into a numbered PDF file, and Installation swaps it in and later puts the earlier system
 * back. pdftoppm, pdftotext and zbarimg run through QProcess to rasterise, count, read and decode
 * those files. PrintFromPreview and ShowPrintJob drive the print window through modal-window
 * watchers. PrintToPdf runs the engine directly through the steps the window takes: stage, load
 * the template, open the records, lay out a first page, then print. PrintedText evens out
 * pdftotext output so it can be compared.
 */
#include "support/print/PrintSupport.h"
#include "support/TestRegistry.h"
#include "support/TestPaths.h"

#include "core/App.h"
#include "print/Myprn.h"
#include "print/PageSurface.h"
#include "print/PlistPrint.h"
#include "support/Fixture.h"
#include "support/Popups.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QLabel>
#include <QTest>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QAction>
#include <QRegularExpression>
#include <QPrinter>
#include <QProcess>

FakePrinters::Installation::Installation(const QString& folder, bool withPrinter, const QStringList& others)
{
    // The raw pointer is taken before ownership moves into InstallPrinters, so tests can read
    // `jobs` while the printer system owns the object.
    auto fake = std::make_unique<FakePrinters>(folder, withPrinter, others);
    printers = fake.get();
    previous = InstallPrinters(std::move(fake));
}

FakePrinters::Installation::~Installation()
{
    // This puts back only the system that was installed just before this one. Nested Installations
    // therefore have to end in the reverse order of their creation for the original system to come
    // back.
    InstallPrinters(std::move(previous));
}

FakePrinters::FakePrinters(QString folder, bool withPrinter, QStringList others)
    : m_folder(std::move(folder))
    , m_withPrinter(withPrinter)
    , m_others(std::move(others))
{
}

QStringList FakePrinters::printerNames()
{
    // The default printer comes first, then the others. With `withPrinter` false the list is
    // empty, even when `others` were given.
    return m_withPrinter ? QStringList{QStringLiteral("测试打印机")} + m_others : QStringList();
}

QString FakePrinters::defaultPrinterName()
{
    return m_withPrinter ? QStringLiteral("测试打印机") : QString();
}

std::unique_ptr<QPrinter> FakePrinters::openPrinter(const QString& name)
{
    // An unknown name gets null. With `withPrinter` false that is every name.
    if (!printerNames().contains(name))
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
    // Jobs are numbered from 1 by the count so far: the first is job1.pdf, the second job2.pdf.
    // The file is recorded as soon as the printer opens, before anything is drawn.
    const QString file = m_folder + QStringLiteral("/job%1.pdf").arg(jobs.size() + 1);
    printer->setOutputFileName(file);
    jobs << file;
    jobPrinters << name;
    return printer;
}

QString RunTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    // `timeoutMs` bounds only the run. Starting is bounded by TestWaitMs.
    if (!p.waitForStarted(TestWaitMs()) || !p.waitForFinished(timeoutMs))
        return QString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A null string means the tool failed. Output read from an empty stream can be null too, so it
    // is turned into "" to keep a successful silent run apart from a failure.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? (out.isNull() ? QString("") : out)
                                                                          : QString();
}

QImage RasterisePdfPage(const QString& pdf, int page, int dpi, const QString& workFolder)
{
    const QString stem = workFolder + QStringLiteral("/raster%1").arg(page);
    // With -singlefile, pdftoppm writes exactly `stem`.png with no page suffix; for page 2 that is
    // raster2.png in `workFolder`.
    if (RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem})
            .isNull())
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

int PdfPageCount(const QString& pdf, const QString& workFolder)
{
    const QString folder = workFolder + QStringLiteral("/count");
    QDir().mkpath(folder);
    // Every page is rendered at 10 dpi into its own p*.png file, and those files are counted. The
    // folder is removed afterwards, so a later count starts empty. The result is -1 when pdftoppm
    // fails.
    if (RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), pdf,
                                              folder + QStringLiteral("/p")})
            .isNull())
        return -1;
    const int n = QDir(folder).entryList({QStringLiteral("p*.png")}, QDir::Files).size();
    QDir(folder).removeRecursively();
    return n;
}

QStringList DecodeBarcodes(const QString& pictureFile)
{
    QProcess p;
    // With -q and --raw, zbarimg prints only each symbol's data, one per line. Empty lines are
    // dropped, and a run that does not finish gives an empty list.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), pictureFile});
    if (!p.waitForFinished(TestWaitMs()))
        return {};
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return out;
}

bool InstallPrintFiles(const QString& programFolder, const QStringList& names)
{
    const QString bin = QStringLiteral(VX_BIN_DIR) + QLatin1Char('/');
    for (const QString& name : names) {
        // QFile::copy does not overwrite, so an earlier copy is removed first. The loop stops at
        // the first missing file, and the files copied before it stay in place.
        QFile::remove(programFolder + name);
        if (!QFile::copy(bin + name, programFolder + name))
            return false;
    }
    return true;
}

double PictureMismatch(const QImage& a, const QImage& b)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    // Both pictures go to greyscale, and `b` is scaled to `a`'s size, so the count runs over `a`'s
    // pixels.
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8).scaled(ga.size());
    qint64 differing = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* la = ga.constScanLine(y);
        const uchar* lb = gb.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x)
            if (std::abs(int(la[x]) - int(lb[x])) > 128)
                ++differing;
    }
    // The result is the share of differing pixels: 250 of a 100 x 100 picture gives 0.025.
    return double(differing) / (double(ga.width()) * ga.height());
}

bool WaitForPreview(QWidget* printWindow)
{
    auto* pic = printWindow->findChild<QLabel*>(QStringLiteral("Pic"));
    // This is false when there is no label named "Pic", or when its pixmap is still null after
    // TestWaitMs.
    return pic && QTest::qWaitFor([pic] { return !pic->pixmap().isNull(); }, TestWaitMs());
}

bool ShowPrintJob(PlistPrint& job, const std::function<void(Myprn*)>& during)
{
    bool ran = false;
    WhenModal([&](QWidget* w) {
        auto* window = qobject_cast<Myprn*>(w);
        // A failing QVERIFY2 returns from this handler only. `ran` then stays false, so the
        // function answers false.
        QVERIFY2(window, qPrintable(WindowName(w)));
        QVERIFY2(WaitForPreview(window), "the print window drew no page");
        ran = true;
        during(window);
        // `during` may already have closed the window; reject is called only when it is still
        // showing.
        if (window->isVisible())
            window->reject();
    });
    // The handler is set before `show`, because the window is modal and `show` does not return
    // while it is open.
    return job.show(nullptr) && ran;
}

PreviewPrint PrintFromPreview(FakePrinters& printers, const std::function<void()>& open,
                              const std::function<void(Myprn*)>& atPreview, const QStringList& options)
{
    PreviewPrint out;
    // The job count is taken first, so the check below can require exactly one new job.
    const qsizetype before = printers.jobs.size();
    bool printed = false;
    QString opened;  // the window that opened, when it was no print window or drew nothing
    const QPointer<QTimer> watcher = WhenBlocking([] { return QApplication::activeModalWidget(); }, [&](QWidget* m) {
        auto* window = qobject_cast<Myprn*>(m);
        if (window && WaitForPreview(window)) {
            if (atPreview)
                atPreview(window);
            printed = true;
            // The print action runs while the window is still open, and the window is closed after
            // it.
            window->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
        } else {
            opened = WindowName(m);
        }
        m->close();
    });
    open();
    // The watcher is done with `open`: one no window came to must not answer a later one.
    delete watcher.data();
    if (!printed) {
        out.failure = opened.isEmpty() ? QStringLiteral("no print window opened")
                                       : QStringLiteral("no preview printed from ") + opened;
        return out;
    }
    if (printers.jobs.size() != before + 1) {
        // For example, 2 jobs before and 4 after gives "2 jobs printed, not one".
        out.failure = QStringLiteral("%1 jobs printed, not one").arg(printers.jobs.size() - before);
        return out;
    }
    out.pdf = printers.jobs.last();
    // The options go before the file name, and "-" makes pdftotext write to standard output, which
    // RunTool captures.
    out.text = RunTool(QStringLiteral("pdftotext"), options + QStringList{out.pdf, QStringLiteral("-")});
    if (out.text.isNull())
        out.failure = QStringLiteral("pdftotext could not read ") + out.pdf;
    return out;
}

PrintedPdf PrintToPdf(App& app, PlistPrint& job, const QString& folder, const Restaged& restaged)
{
    PrintedPdf out;
    out.pdf = folder + QStringLiteral("/") + job.Pid + QStringLiteral(".pdf");
    out.engine = std::make_unique<PrintEngine>();
    PrintEngine& e = *out.engine;
    job.stage();
    for (auto c = restaged.columns.begin(); c != restaged.columns.end(); ++c)
        app.CurrentDatabase.execute(QStringLiteral("UPDATE temp.Plist SET %1 = ?").arg(c.key()), {c.value()});
    e.startNamedValues(app.CompanyName);
    for (const auto& [name, value] : job.values())
        e.addNamedValue(name, restaged.values.value(name, value));
    e.Pid = job.Pid;
    e.RptFile = job.RptFile;
    e.PrnSQL = job.PrnSQL;
    e.PriceFormat = app.PriceFormat;
    e.AmountFormat = app.AmountFormat;
    QList<PrintMessage> messages;
    if (!e.LoadTemplate(app, messages))
        out.problems << QStringLiteral("the template did not load");
    for (const PrintMessage& m : messages)
        out.problems << m.text;
    const QString query = e.OpenRecords(app.CurrentDatabase);
    if (!query.isEmpty())
        out.problems << query;
    e.SetUpPage();
    e.CurPage = 1;
    {
        // The page count is known once the first page is laid out, as after the preview.
        ImageSurface first(e.pageWidth(), e.pageHeight(), 96);
        e.PrepareSurface(first);
        e.RenderPage(first);
    }
    {
        // This block ends both surfaces before pdftotext reads the file.
        PdfSurface pdf(out.pdf, e.pageWidth(), e.pageHeight(), 300);
        ImageSurface scratch(e.pageWidth(), e.pageHeight(), 96);
        e.PrintPages(0, 0, pdf, scratch);
        if (!pdf.finish())
            out.problems << QStringLiteral("the PDF was not written");
    }
    if (!e.layoutFault().isEmpty())
        out.problems << e.layoutFault();
    out.text = RunTool(QStringLiteral("pdftotext"), {out.pdf, QStringLiteral("-")});
    return out;
}

void WhenModalOver(QWidget* current, std::function<void(QWidget*)> action)
{
    QPointer<QWidget> over(current);
    WhenBlocking(
        [over] {
            QWidget* w = QApplication::activeModalWidget();
            // While `current` is the active modal window, the check gives null and waits. If
            // `current` is destroyed, `over` becomes null, and then any modal window qualifies.
            return w != over ? w : nullptr;
        },
        std::move(action));
}

// Qt's PDF writer names each glyph by the first character of the face that
// maps to it, and the Chinese faces map a radical and its ideograph to one
// glyph: 金 reads back as the radical ⾦. The drawn page is right; only the
// text layer carries the radical. The comparison reads the radicals as their
// ideographs, and nothing else is changed.
namespace {

QString IdeographsForRadicals(const QString& text)
{
    // CJK Radicals Supplement characters that stand for a simplified ideograph.
    static const QHash<QChar, QChar> supplement{{QChar(0x2ED3), QChar(0x957F)},   // ⻓ 长
                                                {QChar(0x2ED4), QChar(0x95E8)},   // ⻔ 门
                                                {QChar(0x2EE9), QChar(0x9EC4)},   // ⻩ 黄
                                                {QChar(0x2EC5), QChar(0x89C1)},   // ⻅ 见
                                                {QChar(0x2EC6), QChar(0x89D2)},   // ⻆ 角
                                                {QChar(0x2EE2), QChar(0x9A6C)},   // ⻢ 马
                                                {QChar(0x2EDA), QChar(0x9875)},   // ⻚ 页
                                                {QChar(0x2EA0), QChar(0x6C11)}};  // ⺠ 民
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The Kangxi radical for 户 is handled apart from the rest, because compatibility
        // normalisation turns it into the traditional form.
        if (c.unicode() == 0x2F3E)
            out += QChar(0x6237);  // ⼾ 户: its decomposition is the traditional 戶
        else if (c.unicode() >= 0x2F00 && c.unicode() <= 0x2FD5)
            out += QString(c).normalized(QString::NormalizationForm_KC);  // Kangxi radicals decompose to ideographs
        else
            out += supplement.value(c, c);
    }
    return out;
}

}  // namespace

QString PrintedText(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // All white space goes first, including the line breaks pdftotext puts between lines, so "金
    // 额\n" reads as "金额" once the radicals are mapped.
    return IdeographsForRadicals(text.remove(space));
}
