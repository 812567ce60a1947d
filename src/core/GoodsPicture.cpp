#include "core/GoodsPicture.h"

#include "core/App.h"
#include "core/SqlText.h"

#include <cmath>

namespace {

constexpr double TwipsPerPixel = 15.0;
// Room the picture leaves to the screen's edges, and the size of a window
// cut down to the screen (1000, 500 and 300 twips), in pixels unrounded.
constexpr double ScreenMargin = 1000 / TwipsPerPixel;
constexpr double TooBigWidthMargin = 500 / TwipsPerPixel;
constexpr double TooBigHeightMargin = 300 / TwipsPerPixel;

int rounded(double pixels)
{
    return int(std::lround(pixels));
}

}  // namespace

QString PictureFolder(const QString& setFolder)
{
    return setFolder + QStringLiteral("图片");
}

QString ResolvePictureReference(const QString& setFolder, const QString& reference)
{
    if (reference.isEmpty() || reference == ImportPictureText || reference == NoPictureText)
        return QString();
    QString path = reference;
    path.replace(PicPathMarker, PictureFolder(setFolder));
    // Stored paths may carry the backslashes of the older Windows records.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.contains(QLatin1Char('/')) ? path : QString();
}

QString GoodsPicturePath(App& app, const QString& code)
{
    return ResolvePictureReference(app.AccountSetFolder,
                                   SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT F9 FROM TA4 WHERE F1=?"), {code}));
}

PictureLayout LayoutPicture(QSize picture, QSize screen)
{
    // Reckoned in unrounded pixels (the margins are thirds of pixels) and
    // rounded once, where a size is given to the window.
    PictureLayout l;
    const double nw = picture.width();
    const double nh = picture.height();
    if (nw <= 0 || nh <= 0)
        return l;
    const double sw = screen.width();
    const double sh = screen.height();
    // The height test looks at the natural height, not at the height the
    // width step gave, and when it applies it sets both sides anew.
    double w = nw;
    double h = nh;
    if (sw - ScreenMargin < nw) {
        w = sw - ScreenMargin;
        h = w * nh / nw;
    }
    if (sh - ScreenMargin < nh) {
        h = sh - ScreenMargin;
        w = h * nw / nh;
    }
    l.image = QSize(rounded(w), rounded(h));
    l.window = l.image;
    if (l.window.width() > screen.width() || l.window.height() > screen.height()) {
        l.tooBig = true;
        l.window = QSize(rounded(sw - TooBigWidthMargin), rounded(sh - TooBigHeightMargin));
    }
    return l;
}
