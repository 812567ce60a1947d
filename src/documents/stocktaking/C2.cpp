#include "documents/stocktaking/C2.h"

#include "documents/stocktaking/StocktakingPolicy.h"
#include "platform/Grid.h"

#include <QLineEdit>
#include <QRegularExpression>

C2::C2(App& app, QWidget* parent) : StockDocForm(app, StocktakingPolicy(), parent)
{
    // The line import recognises the stocktaking window by this name.
    setObjectName(QStringLiteral("C2"));
    // The count's boxes write in blue (the footer amount takes the colour of its sign); the
    // selected cells of the list and the lines are light cyan with blue text.
    const QColor blue(0, 0, 255);
    for (QLineEdit* box : findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^Txt[0-46-8]$")))) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, blue);
        box->setPalette(pal);
    }
    for (Grid* grid : {findChild<Grid*>(QStringLiteral("GD")), lines().GdMx()}) {
        QPalette pal = grid->palette();
        pal.setColor(QPalette::Highlight, QColor(0xC0, 0xFF, 0xFF));
        pal.setColor(QPalette::HighlightedText, blue);
        grid->setPalette(pal);
    }
}
