// Times the line breaking of a text box on a remark of 100 000 characters in
// a 60 mm box (some 3 700 lines), as a ratio to the least work for it: the
// text measured once, whole, in the same font on the same page picture.

#include "print/PageSurface.h"
#include "print/Primitives.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Characters = 100000;
constexpr double BoxMm = 60;
constexpr int Runs = 5;

// The least time of `Runs` runs, in seconds.
double Best(const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    const QString piece = QStringLiteral("货品备注：Vorlix 仓储 2024-05-17 入库 1,250 件，WWW.iii 检验合格。");
    QString text;
    while (text.size() < Characters)
        text += piece;
    text.truncate(Characters);
    ImageSurface page(210, 297, 96);
    page.FontName = QStringLiteral("宋体");
    page.FontSize = 10;
    page.TextWidth(piece);  // the font is made before either side is timed

    qsizetype lines = 0;
    const double wrap = Best([&] { lines = BreakBoxText(page, text, BoxMm, 0, false).lines.size(); });
    double width = 0;
    const double once = Best([&] { width = page.TextWidth(text); });
    std::printf("%d characters in a %.0f mm box: %lld lines (%.0f mm of text)\n", Characters, BoxMm,
                static_cast<long long>(lines), width);
    std::printf("line breaking: %.4f s = %.2f x measuring the text once (%.4f s)\n", wrap, wrap / once, once);
    return 0;
}
