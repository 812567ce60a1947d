/*
 * Checks that a page comes out the same by every route it can take. A two-page table layout is
 * drawn as the 96 dpi preview and also printed through the PDF back-end; each PDF page is
 * rasterised back to 96 dpi and compared pixel for pixel with the preview. Code 39 barcodes drawn
 * by DrawCode39 must read back through a barcode decoder. Text that Code 39 cannot encode must
 * print as "#" plus the text. Chinese names must resolve to a face that has CJK glyphs, whatever
 * the locale.
 */
#include "support/print/PrintSupport.h"
#include "platform/DesignFont.h"
#include "print/PageSurface.h"
#include "print/PlistPrint.h"
#include "print/PrintEngine.h"
#include "print/Primitives.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two pages: 15 rows of a table that takes 10 per page, headed by the
// company name in Chinese, framed, with the page number at the bottom.
// (Barcodes are left out here: their module follows each device's own
// resolution, so they are checked by decoding them instead.)
QStringList TwoPageLayout()
{
    // Each ITEM= line starts an item, and the LEFT/TOP/RIGHT/FONTSIZE/ALIGN lines after it apply
    // to that item. The table runs from TABTOP 30 to TABBTM 110 with rows 8 high, so (110 − 30) /
    // 8 = 10 rows fit on a page and 15 rows need a second page.
    return {QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"), QStringLiteral("DESIGNWIDTH=190"),
            QStringLiteral("TOPMARGIN=10"), QStringLiteral("LEFTMARGIN=10"), QStringLiteral("VERSION=5.0"),
            QStringLiteral("ITEM=@RegName"), QStringLiteral("LEFT=0"), QStringLiteral("TOP=2"), QStringLiteral("RIGHT=190"),
            QStringLiteral("FONTSIZE=18"), QStringLiteral("ALIGN=2"), QStringLiteral("ITEM=@0"), QStringLiteral("LEFT=0"),
            QStringLiteral("RIGHT=60"), QStringLiteral("FONTSIZE=12"), QStringLiteral("TABTOP=30"),
            QStringLiteral("TABBTM=110"), QStringLiteral("ROWHEIGHT=8"), QStringLiteral("RCDTOP=1"),
            QStringLiteral("RCDLINETOP=8"), QStringLiteral("RCDLINELEFT=0"), QStringLiteral("RCDLINERIGHT=190"),
            QStringLiteral("ITEM=@1"), QStringLiteral("LEFT=80"), QStringLiteral("RIGHT=180"), QStringLiteral("FONTSIZE=12"),
            QStringLiteral("ITEM=@LINE//;;顶框线"), QStringLiteral("LEFT=0"),
            QStringLiteral("TOP=30"), QStringLiteral("RIGHT=190"), QStringLiteral("BOTTOM=30"), QStringLiteral("FONTSIZE=2"),
            QStringLiteral("ITEM=@%AUTO_页码页数"), QStringLiteral("LEFT=0"), QStringLiteral("TOP=-15"),
            QStringLiteral("RIGHT=190"), QStringLiteral("FONTSIZE=12"), QStringLiteral("ALIGN=2")};
}

// Counts the pixels darker than mid-grey. A blank white image gives 0.
qint64 Ink(const QImage& image)
{
    // Converting to 8-bit greyscale gives one byte per pixel, which is what indexing
    // constScanLine(y)[x] requires, whatever the source format.
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 n = 0;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.constScanLine(y)[x] < 128)
                ++n;
    return n;
}

}  // namespace

class TestPrintPeers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfPagesMatchPreview();
    void code39Decodes_data();
    void code39Decodes();
    void textOutsideCode39PrintsHashText_data();
    void textOutsideCode39PrintsHashText();
    void chineseRendersWithCjkFont();
    void chineseFaceWhateverTheLocale_data();
    void chineseFaceWhateverTheLocale();
};

// The preview draws each page at 96 dpi. The PDF is printed at 300 dpi and rasterised back at 96
// dpi. Each page must differ from its preview in fewer than 0.4% of its pixels, and a cross check
// then shows that this tolerance still tells two different pages apart.
void TestPrintPeers::pdfPagesMatchPreview()
{
    FreshAccountSet set;
    QTemporaryDir dir;
    PlistPrint job(set.app());
    // Fifteen rows overflow the 10-row table, which gives the second page that MainPages is
    // checked against.
    for (int i = 1; i <= 15; ++i)
        job.addRow({QStringLiteral("货品%1").arg(i), QStringLiteral("A%1").arg(i)});
    job.stage();

    // Builds a fresh engine in the same starting state for each route. A single shared engine
    // would carry over the CurPage and record position left behind by the preview.
    const auto prepared = [&set] {
        auto e = std::make_unique<PrintEngine>();
        e->startNamedValues(QStringLiteral("维罗仓储有限公司"));
        e->PrnSQL = QStringLiteral("select F1,F2 from Plist order by F0");
        e->ReadTemplateLines(TwoPageLayout());
        e->OpenRecords(set.db());
        e->SetUpPage();
        e->CurPage = 1;
        return e;
    };
    // The preview of both pages.
    auto preview = prepared();
    QList<QImage> pictures;
    for (int page = 1; page <= 2; ++page) {
        preview->CurPage = page;
        // Each page gets its own surface, and PrepareSurface runs before RenderPage on it.
        ImageSurface s(preview->pageWidth(), preview->pageHeight(), 96);
        preview->PrepareSurface(s);
        preview->RenderPage(s);
        pictures << s.image();
    }
    // MainPages is checked only after rendering, once the pages have been walked.
    QCOMPARE(preview->MainPages, 2);

    // The same document through the PDF back-end, walked as printing walks it.
    auto paper = prepared();
    paper->CurPage = 1;
    {
        // The image from this first render is thrown away when the block ends. The render is there
        // only for its effect on the engine's counters.
        ImageSurface first(paper->pageWidth(), paper->pageHeight(), 96);
        paper->PrepareSurface(first);
        paper->RenderPage(first);  // page count known, as after the preview
    }
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    {
        // The PDF is written at 300 dpi but compared at 96 dpi, so the comparison also covers the
        // change of resolution. The block ends both surfaces once finish() has succeeded.
        PdfSurface out(pdf, paper->pageWidth(), paper->pageHeight(), 300);
        ImageSurface scratch(paper->pageWidth(), paper->pageHeight(), 96);
        // With these arguments the whole document is expected on the PDF surface, which the count
        // of 2 pages below confirms.
        paper->PrintPages(0, 0, out, scratch);
        QVERIFY(out.finish());
    }
    QCOMPARE(PdfPageCount(pdf, dir.path()), 2);
    double firstSame = 1;
    for (int page = 1; page <= 2; ++page) {
        const QImage raster = RasterisePdfPage(pdf, page, 96, dir.path());
        QVERIFY(!raster.isNull());
        // The sizes may differ by at most one pixel, from rounding the page size to whole pixels.
        // A larger difference would mean a different page size.
        QVERIFY(qAbs(raster.width() - pictures[page - 1].width()) <= 1);
        QVERIFY(qAbs(raster.height() - pictures[page - 1].height()) <= 1);
        // The result is the fraction of pixels that differ, as the failure message shows. The
        // limit 0.004 is 0.4%.
        const double same = PictureMismatch(pictures[page - 1], raster);
        // Setting VX_KEEP_PAGES saves both pictures of each page as PNG files for inspection.
        if (qEnvironmentVariableIsSet("VX_KEEP_PAGES")) {
            pictures[page - 1].save(QStringLiteral("/tmp/i18shot/preview%1.png").arg(page));
            raster.save(QStringLiteral("/tmp/i18shot/raster%1.png").arg(page));
        }
        // Page 1's mismatch against its own print becomes the baseline for the cross check below.
        if (page == 1)
            firstSame = same;
        QVERIFY2(same < 0.004, qPrintable(QStringLiteral("page %1 differs in %2 of its pixels").arg(page).arg(same)));
    }
    // The tolerance tells pages apart: another page differs far more than the page's own print.
    const QImage secondRaster = RasterisePdfPage(pdf, 2, 96, dir.path());
    const double cross = PictureMismatch(pictures[0], secondRaster);
    // For example, if page 1 differs from its own print in 0.001 of its pixels, page 1 against
    // page 2 must differ in more than 0.003. A baseline of 0 lets any nonzero difference pass.
    QVERIFY2(cross > 3 * firstSame, qPrintable(QStringLiteral("page 1 against page 2 differs in %1, against itself in %2")
                                                    .arg(cross)
                                                    .arg(firstSame)));
}

// The rows cover the digits, the letters and the seven symbols, resolutions of 96, 300 and 600
// dpi, and text shown or hidden. Height classes 9 and 0 are expected to draw as 5 and 3, which
// must still decode.
void TestPrintPeers::code39Decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("heightClass");
    QTest::addColumn<int>("showText");
    QTest::newRow("lower case is upper-cased") << "abc-1.5" << 300 << 3 << 1;
    QTest::newRow("digits") << "0123456789" << 300 << 4 << 0;
    QTest::newRow("letters A-M") << "ABCDEFGHIJKLM" << 300 << 5 << 1;
    QTest::newRow("letters N-Z") << "NOPQRSTUVWXYZ" << 600 << 3 << 0;
    QTest::newRow("symbols") << "-. $/+%" << 300 << 3 << 0;
    QTest::newRow("one character") << "7" << 300 << 3 << 1;
    QTest::newRow("height class 9 draws as 5") << "HC9" << 300 << 9 << 0;
    QTest::newRow("height class 0 draws as 3") << "HC0" << 300 << 0 << 0;
    QTest::newRow("preview resolution") << "VX-2024" << 96 << 4 << 0;
}

// Draws on a 200 × 60 surface and saves it as a PNG. The decoder must find exactly one code, and
// its content must be the upper-cased text, so "abc-1.5" has to read back as "ABC-1.5".
void TestPrintPeers::code39Decodes()
{
    QFETCH(QString, text);
    QFETCH(int, dpi);
    QFETCH(int, heightClass);
    QFETCH(int, showText);
    QTemporaryDir dir;
    ImageSurface s(200, 60, dpi);
    s.setLayout(200, 60, 200, 0, 0);
    DrawCode39(s, text, 1, showText, 10, 10, Qt::black, 10, heightClass);
    QImage picture = s.image();
    if (dpi < 150)  // one module per pixel: enlarge so the reader sees the modules
        picture = picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(picture.save(file));
    QCOMPARE(DecodeBarcodes(file), QStringList{text.toUpper()});
}

// Each text holds one character outside the 44 Code 39 symbols. The star counts as outside too,
// even though Code39Pattern gives it a pattern in code39Patterns.
void TestPrintPeers::textOutsideCode39PrintsHashText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("star") << "A*B";
    QTest::newRow("underscore") << "A_B";
    QTest::newRow("comma") << "a,b";
    QTest::newRow("full-width digit") << "A１";
    QTest::newRow("Chinese") << "批号1";
}

// The barcode's surface must be pixel for pixel the same as printing "#" plus the upper-cased text
// at the same place and size. It must also contain no decodable code, and it must have ink, so two
// blank images cannot pass the comparison.
void TestPrintPeers::textOutsideCode39PrintsHashText()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    ImageSurface bars(200, 60, 300);
    DrawCode39(bars, text, 1, 1, 10, 10, Qt::black, 12, 3);
    ImageSurface hash(200, 60, 300);
    // The font size 12 and the position 10, 10 match the 12 and the 10, 10 passed to DrawCode39
    // above.
    hash.FontSize = 12;
    hash.CurrentX = 10;
    hash.CurrentY = 10;
    hash.Print(QLatin1Char('#') + text.toUpper());
    QCOMPARE(bars.image(), hash.image());
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(bars.image().save(file));
    QCOMPARE(DecodeBarcodes(file), QStringList());
    QVERIFY(Ink(bars.image()) > 0);
}

// Draws two different Chinese characters and the private-use character U+E000 into a PDF, then
// rasterises it at 150 dpi and cuts a 25-unit-wide strip at each x position. Both characters must
// leave ink and must differ from each other and from the private-use strip.
void TestPrintPeers::chineseRendersWithCjkFont()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cjk.pdf"));
    {
        PdfSurface out(pdf, 100, 40, 300);
        out.setLayout(100, 40, 100, 0, 0);
        int size = 36;
        QString font = QStringLiteral("宋体");
        for (const auto& [x, text] : {std::pair{5.0, QStringLiteral("仓")}, std::pair{40.0, QStringLiteral("库")},
                                      std::pair{75.0, QString(QChar(0xE000))}}) {
            // The loop binding is const, and DrawBoxText writes back into its text argument, as
            // boxTextLines relies on, so a copy is passed.
            QString t = text;
            DrawBoxText(out, x, 5, size, false, t, 0, 0, 0, font, Qt::black, 0);
        }
        QVERIFY(out.finish());
    }
    const QImage page = RasterisePdfPage(pdf, 1, 150, dir.path());
    QVERIFY(!page.isNull());
    // 150 dpi / 25.4 mm per inch ≈ 5.906 pixels per mm. For example, box(40) starts at pixel
    // int(236.2) = 236 and is int(147.6) = 147 pixels wide.
    const double perMm = 150 / 25.4;
    const auto box = [&](double x) { return page.copy(QRect(int(x * perMm), 0, int(25 * perMm), page.height())); };
    const QImage cang = box(5), ku = box(40), missing = box(75);
    // More than 200 dark pixels per glyph shows that something was drawn at size 36.
    QVERIFY(Ink(cang) > 200);
    QVERIFY(Ink(ku) > 200);
    // A font without the glyphs would draw the same box for both characters.
    QVERIFY(PictureMismatch(cang, ku) > 0.02);
    // A 2% difference from the private-use strip shows that the character was not drawn as the
    // same fallback box.
    QVERIFY(PictureMismatch(cang, missing) > 0.02);
}

// The tests run under the C locale (ctest passes the caller's LANG, and CI
// has none): there the system's own choice of face for a Chinese name is a
// Japanese one. Printouts take the windows' Song face for "宋体" and a
// Simplified Chinese sans face for a face not installed ("黑体"), whatever
// the locale.
void TestPrintPeers::chineseFaceWhateverTheLocale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("song");
    QTest::newRow("宋体") << QStringLiteral("宋体") << true;
    QTest::newRow("SimSun") << QStringLiteral("SimSun") << true;
    QTest::newRow("黑体") << QStringLiteral("黑体") << false;
}

// Builds a font whose family list comes from PrintFaces, then asks QFontInfo which family is
// actually resolved. For the Song names, when SongFace() is not empty, the resolved family must
// equal it. Otherwise the family must contain " SC" and must not be a Serif face. The test is
// skipped when no Simplified Chinese family with " SC" is installed.
void TestPrintPeers::chineseFaceWhateverTheLocale()
{
    QFETCH(QString, name);
    QFETCH(bool, song);
    QFont font(name);
    font.setFamilies(PrintFaces(name));
    const QString face = QFontInfo(font).family();
    // An empty SongFace() sends the Song rows on to the Simplified Chinese check as well.
    if (song && !SongFace().isEmpty()) {
        QCOMPARE(face, SongFace());
        return;
    }
    // filter matches " SC" as a case-sensitive substring of the family names.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).filter(QStringLiteral(" SC")).isEmpty())
        QSKIP("no Simplified Chinese face is installed");
    QVERIFY2(face.contains(QLatin1String(" SC")), qPrintable(face));
    QVERIFY2(!face.contains(QLatin1String("Serif")), qPrintable(face));
}

VX_REGISTER_TEST(TestPrintPeers)
#include "tst_printpeers.moc"
