#include "support/ShownTexts.h"

#include "platform/Grid.h"
#include "support/ColumnHeadings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>

namespace {

// The text as a control that shows mnemonics draws it: "&x" underlines x, "&&" is "&".
QString WithoutMnemonic(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        out += text[i];
    }
    return out;
}

QString Name(const QWidget* w)
{
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            name = QStringLiteral("(in %1)").arg(p->objectName());
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

// The part of `w` (in its own coordinates) that its parents up to `window`
// leave visible: a control reaching past its frame's edge is cut there.
QRect ShownPart(const QWidget* w, const QWidget* window)
{
    QRect shown = w->rect();
    for (const QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget())
        shown &= QRect(w->mapFrom(c->parentWidget(), QPoint(0, 0)), c->parentWidget()->size());
    return shown;
}

struct Check {
    QStringList& out;
    const QWidget* window;
    // `room` is where the control draws its text, in its own coordinates.
    void operator()(const QWidget* w, const QString& text, QSize needed, const QRect& room) const
    {
        operator()(w, text, needed, room.intersected(ShownPart(w, window)).size());
    }
    void operator()(const QWidget* w, const QString& text, QSize needed, QSize room) const
    {
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return;
        QString shown = text;
        shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).remove(QLatin1Char('\r'));
        out << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                   .arg(Name(w), shown)
                   .arg(needed.width())
                   .arg(needed.height())
                   .arg(room.width())
                   .arg(room.height());
    }
};

void CheckLabel(const QLabel* l, const Check& check)
{
    QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull())
        return;
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    } else if (l->buddy()) {
        text = WithoutMnemonic(text);
    }
    const int m = l->margin();
    QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    if (l->indent() > 0)
        room.setWidth(room.width() - l->indent());
    const QFontMetrics fm(l->font());
    const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect needed = fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : 0, 0), flags, text);
    check(l, text, needed.size(), room);
}

void CheckButton(const QAbstractButton* b, const Check& check)
{
    const QString text = WithoutMnemonic(b->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(b)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isDefault() || push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->menu())
            opt.features |= QStyleOptionButton::HasMenu;
    } else {
        return;
    }
    QRect room = b->style()->subElementRect(contents, &opt, b);
    if (contents == QStyle::SE_PushButtonContents && !b->icon().isNull())
        room.setWidth(room.width() - b->iconSize().width() - 4);
    const QFontMetrics fm(b->font());
    check(b, text, fm.size(Qt::TextShowMnemonic, b->text()), room);
}

// A text box scrolls its text when the text and the cursor after it are wider
// than its text area (the frame's contents, less the text margins and two
// pixels each side).
void CheckLineEdit(const QLineEdit* e, const Check& check)
{
    const QString text = e->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.features = QStyleOptionFrame::None;
    QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    room.adjust(2, 0, -2, 0);
    const QFontMetrics fm(e->font());
    check(e, text, QSize(fm.horizontalAdvance(text) + 1, fm.height()), room);
}

void CheckComboBox(const QComboBox* c, const Check& check)
{
    if (c->isEditable() || c->currentText().isEmpty())
        return;  // an editable box shows its text in its own text box
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.rect = c->rect();
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    const QRect room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
    const QFontMetrics fm(c->font());
    check(c, c->currentText(), QSize(fm.horizontalAdvance(c->currentText()), fm.height()), room);
}

// A frame's title stands in its top edge and is cut where the frame ends.
void CheckGroupBox(const QGroupBox* g, const Check& check)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.rect = g->rect();
    opt.text = g->title();
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const QFontMetrics fm(g->font());
    const QSize needed = fm.size(Qt::TextShowMnemonic, g->title());
    check(g, WithoutMnemonic(g->title()), needed, label);
}

// A tab draws its caption inside its own rectangle less the style's padding,
// and a tab lying past the strip's edge is not seen whole.
void CheckTabBar(const QTabBar* bar, const Check& check)
{
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
            continue;
        QStyleOptionTab opt;
        opt.initFrom(bar);
        opt.rect = bar->tabRect(i);
        opt.text = bar->tabText(i);
        opt.shape = bar->shape();
        const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        check(bar, WithoutMnemonic(bar->tabText(i)), fm.size(Qt::TextShowMnemonic, bar->tabText(i)),
              text);
    }
}

}  // namespace

QStringList CutTexts(const QWidget* window)
{
    QStringList out;
    const Check check{out, window};
    QList<const QWidget*> widgets{window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        // A control designed to zero width or height shows nothing, nor does
        // one kept above or left of its parent, out of sight on purpose (one
        // reaching past the right or bottom edge is cut there).
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        if (w != window && (w->geometry().bottom() < 0 || w->geometry().right() < 0))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            CheckLabel(l, check);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            CheckButton(b, check);
        else if (const auto* e = qobject_cast<const QLineEdit*>(w))
            CheckLineEdit(e, check);
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            CheckComboBox(c, check);
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            CheckGroupBox(g, check);
        else if (const auto* t = qobject_cast<const QTabBar*>(w))
            CheckTabBar(t, check);
        else if (const auto* g = qobject_cast<const Grid*>(w))
            for (const QString& heading : CutHeadings(g))
                out << QStringLiteral("Grid %1 heading %2").arg(g->objectName(), heading);
    }
    return out;
}
