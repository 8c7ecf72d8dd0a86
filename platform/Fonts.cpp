#include "platform/Fonts.h"

#include <QString>
#include <QStringList>

void InstallFontSubstitutions()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromUtf16(kDesignFace),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        return true;
    }();
    Q_UNUSED(installed);
}

QFont DesignFont(int pixelHeight)
{
    InstallFontSubstitutions();
    QFont font(QString::fromUtf16(kDesignFace));
    font.setPixelSize(pixelHeight);
    return font;
}
