#pragma once
// Text boxes that hide what they hold (the login password, prices an
// operator may not see) show one "*" per character, whatever the desktop
// style would draw. Header-only, like the program's other start-up set-up.

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>

class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Call once the QApplication exists, before any window is made: the
// application's style, with "*" as the password character.
inline void UseStarPasswords()
{
    QApplication::setStyle(new StarPasswordStyle(QApplication::style()->name()));
}
