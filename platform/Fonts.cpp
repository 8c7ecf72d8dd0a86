#include "platform/Fonts.h"

#include <QString>
#include <QStringList>

void Fonts::InstallFontSubstitutions()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromUtf8(kDesignFace),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        // Left to fontconfig, a missing Arial may become whatever suits the
        // locale (IPAゴシック, monospaced, under a Japanese one); Liberation
        // Sans has Arial's metrics, so texts keep their designed widths.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(installed);
}

QFont Fonts::DesignFont(int pixelHeight)
{
    Fonts::InstallFontSubstitutions();
    QFont font(QString::fromUtf8(kDesignFace));
    font.setPixelSize(pixelHeight);
    return font;
}
