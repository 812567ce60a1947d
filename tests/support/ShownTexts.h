#pragma once
// What a clerk reads of a window's own texts: every shown label, button,
// check box, option button, text box, drop-down list, frame title and tab
// holds its text whole in its own font, as wide and as tall as it is drawn
// and as far as the frames it stands in show it, and every grid shows its
// headings whole (CutHeadings).

#include <QString>
#include <QStringList>

class QWidget;

// The shown controls of `window` (itself included) whose text is wider or
// taller than the room the control draws it in, within what its parents up
// to `window` show of it, each as
// "Class name "text": needs W x H, has W x H"; empty when every text reads whole.
QStringList CutTexts(const QWidget* window);
