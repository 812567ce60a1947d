/*
 * Sets a widget's back and text colours by one of two routes. A push button or a non-editable
 * combo box gets a style sheet from FlatFace; a button also gets a pressed face from PressedFace.
 * Any other widget gets its palette changed in the role it paints its background with. An invalid
 * back colour undoes either route: the style sheet is cleared, or the role is reset from the
 * application palette for that widget.
 */
#include "widgets/BackColour.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace {

// The face of a pressed button: each channel 0x20 darker (&HC0FFC0 -> &HA0DFA0).
QColor PressedFace(const QColor& c)
{
    // Clamped at 0, so a channel of 0x10 gives 0 rather than a negative value.
    const auto down = [](int v) { return std::max(v - 0x20, 0); };
    return QColor(down(c.red()), down(c.green()), down(c.blue()));
}

QString FlatFace(const char* type, const QColor& back, const QColor& text)
{
    QString sheet = QStringLiteral("%1 { background-color: %2; border: 1px solid #808080; padding: 0px;")
                        .arg(QLatin1String(type), back.name());
    // With no valid text colour, the sheet leaves the text colour to the style.
    if (text.isValid())
        sheet += QStringLiteral(" color: %1;").arg(text.name());
    return sheet + QStringLiteral(" }");
}

}  // namespace

void SetBackColour(QWidget* w, const QColor& back, const QColor& text)
{
    auto* list = qobject_cast<QComboBox*>(w);
    // An editable combo box takes the palette route, since it paints an edit base of its own.
    if (qobject_cast<QPushButton*>(w) || (list && !list->isEditable())) {
        if (!back.isValid()) {
            // Clears the whole sheet, including any other rules the widget had.
            w->setStyleSheet(QString());
            return;
        }
        if (list) {
            w->setStyleSheet(FlatFace("QComboBox", back, text));
            return;
        }
        w->setStyleSheet(FlatFace("QPushButton", back, text) +
                         QStringLiteral(" QPushButton:pressed { background-color: %1; }").arg(PressedFace(back).name()));
        return;
    }
    // A box with a base of its own, or a plain widget filled with its window colour.
    const bool box = list || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                     qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
    const QPalette::ColorRole backRole = box ? QPalette::Base : QPalette::Window;
    const QPalette::ColorRole textRole = box ? QPalette::Text : QPalette::WindowText;
    QPalette p = w->palette();
    if (back.isValid()) {
        p.setColor(backRole, back);
    } else {
        // setColor without a group sets all groups at once, so the reset copies each group's own
        // colour back.
        const QPalette own = QApplication::palette(w);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, backRole, own.color(group, backRole));
    }
    if (text.isValid())
        p.setColor(textRole, text);
    w->setPalette(p);
    // A plain widget fills only when given a back colour; otherwise its parent's background shows
    // through.
    if (!box)
        w->setAutoFillBackground(back.isValid());
}
