/*
 * The title comes from VX_APP_TITLE at build time, and AfterFirst starts the word search at index
 * 1.
 */
#include "core/App.h"

App::App()
    : AppTitle(BuiltAppTitle()), EditionName(QStringLiteral("批号版"))
{
}

bool App::titleHas(const QString& word, TitleWordAt at) const
{
    return AppTitle.indexOf(word, at == TitleWordAt::AfterFirst ? 1 : 0) >= 0;
}

QString BuiltAppTitle()
{
    return QStringLiteral(VX_APP_TITLE);
}
