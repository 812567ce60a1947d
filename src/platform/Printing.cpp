/*
 * Printing support built around one replaceable printer system, the Qt one by default, which lists
 * printer queues, names the default queue and opens a QPrinter by name. Free helpers set a
 * printer's paper from a layout's paper name and millimetre measures, open a PDF file with the
 * same borderless page, and make blank white page pictures. The pictures use a resolution lowered
 * to stay within a pixel count and a side length.
 */
#include "platform/Printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace {

// Made on first use; Printers() and InstallPrinters() both go through this one slot.
std::unique_ptr<PrinterSystem>& Installed()
{
    static std::unique_ptr<PrinterSystem> system = std::make_unique<QtPrinters>();
    return system;
}

QPageSize PageSizeFor(const QString& paperName, double widthMm, double heightMm)
{
    const QSizeF size(widthMm, heightMm);
    QPageSize byName;
    // Walks every standard size id, matching the name without regard to case; the first match
    // wins.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize candidate(static_cast<QPageSize::PageSizeId>(id));
        if (candidate.name().compare(paperName, Qt::CaseInsensitive) == 0) {
            byName = candidate;
            break;
        }
    }
    // A name only counts when its measures agree with the layout's paper.
    if (byName.isValid()) {
        const QSizeF s = byName.size(QPageSize::Millimeter);
        if (std::abs(s.width() - widthMm) < 1 && std::abs(s.height() - heightMm) < 1)
            return byName;
    }
    // FuzzyMatch lets measures close to a standard size take that size's id; anything else gives
    // Custom.
    const QPageSize::PageSizeId id = QPageSize::id(size, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    // A paper of no standard size keeps the layout's own name.
    return QPageSize(size, QPageSize::Millimeter, paperName, QPageSize::ExactMatch);
}

}  // namespace

PrinterSystem& Printers()
{
    return *Installed();
}

std::unique_ptr<PrinterSystem> InstallPrinters(std::unique_ptr<PrinterSystem> system)
{
    // The previous system is handed back so the caller can put it back later.
    std::unique_ptr<PrinterSystem> previous = std::move(Installed());
    Installed() = std::move(system);
    return previous;
}

QStringList QtPrinters::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinters::defaultPrinterName()
{
    // A printing system may have queues and none marked as the default; the
    // first installed queue then serves, so a print never lacks a printer
    // while one is installed.
    const QString marked = QPrinterInfo::defaultPrinterName();
    if (!marked.isEmpty())
        return marked;
    const QStringList names = printerNames();
    return names.isEmpty() ? QString() : names.front();
}

std::unique_ptr<QPrinter> QtPrinters::openPrinter(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer Qt reports as invalid is treated like an unknown name: null.
    return printer->isValid() ? std::move(printer) : nullptr;
}

void SetPrinterPaper(QPrinter& printer, const QString& paperName, double widthMm, double heightMm, int orientation)
{
    // The layout's paper is given upright; the orientation turns it.
    const double w = std::min(widthMm, heightMm) > 0 ? widthMm : 210;
    // If either measure is zero or negative, both fall back to A4 upright, 210 by 297 mm.
    const double h = std::min(widthMm, heightMm) > 0 ? heightMm : 297;
    // Full page with zero margins puts the layout's origin at the paper's edge.
    printer.setFullPage(true);
    printer.setPageSize(PageSizeFor(paperName, w, h));
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::unique_ptr<QPdfWriter> OpenPdfFile(const QString& path, double widthMm, double heightMm, int dpi)
{
    auto pdf = std::make_unique<QPdfWriter>(path);
    pdf->setResolution(dpi);
    pdf->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf->setCreator(QStringLiteral("Vorlixstore"));
    return pdf;
}

int PagePictureDpi(double widthMm, double heightMm, int dpi)
{
    const double wIn = widthMm > 0 ? widthMm / 25.4 : 0;
    const double hIn = heightMm > 0 ? heightMm / 25.4 : 0;
    // The dpi is lowered so that width times height times dpi squared stays within the pixel
    // limit, then so the longer side stays within the side limit. Flooring keeps both under, and
    // at least 1 dpi remains. A non-positive measure makes the area zero, so only the side check
    // applies.
    double d = std::max(1, dpi);
    if (wIn * hIn * d * d > MaxPagePicturePixels)
        d = std::floor(std::sqrt(MaxPagePicturePixels / (wIn * hIn)));
    const double side = std::max(wIn, hIn);
    if (side * d > MaxPagePictureSide)
        d = std::floor(MaxPagePictureSide / side);
    return int(std::max(1.0, d));
}

QImage BlankPagePicture(double widthMm, double heightMm, int dpi)
{
    const double dotsPerMm = PagePictureDpi(widthMm, heightMm, dpi) / 25.4;
    // Even at one dot per inch a page past any paper is cut to the largest side.
    const auto pixels = [dotsPerMm](double mm) {
        // A non-positive measure gives one pixel.
        return mm > 0 ? int(std::clamp(std::lround(mm * dotsPerMm), 1L, long(MaxPagePictureSide))) : 1;
    };
    QImage image(pixels(widthMm), pixels(heightMm), QImage::Format_RGB32);
    // Dots per metre is dots per mm times 1000: 300 dpi gives 11.811 per mm, stored as 11811.
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    // The image's pixels start undefined, so the page is filled white.
    image.fill(Qt::white);
    return image;
}
