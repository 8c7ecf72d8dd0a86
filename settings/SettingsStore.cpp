#include "settings/SettingsStore.h"

#include "platform/ColorText.h"
#include "platform/IntText.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"
#include "platform/RegistryKey.h"

#include <optional>

namespace {

const QString kApplication = QStringLiteral("Noteria");

/// Reads one value; a value that is not text counts as absent.
QString readText(const RegistryKey &key, const QString &name)
{
    try {
        return key.ReadString(name);
    } catch (const NoteriaError &) {
        return {};
    }
}

/// A stored integer as decimal text; anything else counts as absent.
QString readIntegerText(const RegistryKey &key, const QString &name)
{
    int value = 0;
    if (!TryStrToInt(readText(key, name), value))
        return {};
    return QString::number(value);
}

/// A stored colour text; one that names no colour counts as absent.
QString readColorText(const RegistryKey &key, const QString &name)
{
    const QString text = readText(key, name);
    TColor color = 0;
    return TryStringToColor(text, color) ? text : QString();
}

} // namespace

void LoadSettings(Settings &s)
{
    RegistryKey key(kApplication);
    if (!key.OpenKey(false))
        return;
    s.FontSize = readIntegerText(key, QStringLiteral("FontSize"));
    s.FontName = readText(key, QStringLiteral("FontName"));
    s.FontColor = readColorText(key, QStringLiteral("FontColor"));
    s.BackColor = readColorText(key, QStringLiteral("BackColor"));
    s.WindowWidth = readIntegerText(key, QStringLiteral("WindowWidth"));
    s.WindowHeight = readIntegerText(key, QStringLiteral("WindowHeight"));
    s.DateStyle = StrToIntDef(readText(key, QStringLiteral("DateStyle")), 0);
    s.TimeStyle = StrToIntDef(readText(key, QStringLiteral("TimeStyle")), 0);
    // The counts keep the low 16 bits of what is stored.
    s.CloseLongTimeS = quint16(StrToIntDef(readText(key, QStringLiteral("CloseLongTimeS")), 30));
    s.CloseLongTimeM = quint16(StrToIntDef(readText(key, QStringLiteral("CloseLongTimeM")), 1));
    s.CloseShortTime = quint16(StrToIntDef(readText(key, QStringLiteral("CloseShortTime")), 10));
    // Only the first character matters; the field holds three at most.
    s.SystemSet = readText(key, QStringLiteral("SystemSet")).left(3);
    s.dl1 = StrToIntDef(readText(key, QStringLiteral("dl1")), 0);
    s.dl2 = StrToIntDef(readText(key, QStringLiteral("dl2")), 0);
    s.dl3 = StrToIntDef(readText(key, QStringLiteral("dl3")), 0);
    s.tl1 = StrToIntDef(readText(key, QStringLiteral("tl1")), 0);
    s.tl2 = StrToIntDef(readText(key, QStringLiteral("tl2")), 0);
    key.CloseKey();
}

void FillDefaultSettings(Settings &s, QSize minimumOuterSize)
{
    if (s.WindowHeight.isEmpty())
        s.WindowHeight = QString::number(minimumOuterSize.height());
    if (s.WindowWidth.isEmpty())
        s.WindowWidth = QString::number(minimumOuterSize.width());
    if (s.FontSize.isEmpty())
        s.FontSize = QStringLiteral("12");
    if (s.FontName.isEmpty())
        s.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    if (s.CloseLongTimeS == 0 && s.CloseLongTimeM == 0)
        s.CloseLongTimeS = 30;
    if (s.CloseLongTimeM > 60)
        s.CloseLongTimeM = 1;
    if (s.CloseShortTime == 0)
        s.CloseShortTime = 10;
    if (s.SystemSet.isEmpty())
        s.SystemSet = QStringLiteral("F");
    if (s.FontColor.isEmpty())
        s.FontColor = QStringLiteral("clWindowText");
    if (s.BackColor.isEmpty())
        s.BackColor = QStringLiteral("clBtnFace");
}

void SaveSettings(const Settings &s)
{
    RegistryKey key(kApplication);
    if (!key.OpenKey(true))
        return;
    const std::pair<const char *, QString> values[] = {
        {"FontSize", s.FontSize},
        {"FontName", s.FontName},
        {"FontColor", s.FontColor},
        {"BackColor", s.BackColor},
        {"WindowWidth", s.WindowWidth},
        {"WindowHeight", s.WindowHeight},
        {"CloseLongTimeS", QString::number(s.CloseLongTimeS)},
        {"CloseLongTimeM", QString::number(s.CloseLongTimeM)},
        {"CloseShortTime", QString::number(s.CloseShortTime)},
        {"DateStyle", QString::number(s.DateStyle)},
        {"TimeStyle", QString::number(s.TimeStyle)},
        {"SystemSet", s.SystemSet},
        {"dl1", QString::number(s.dl1)},
        {"dl2", QString::number(s.dl2)},
        {"dl3", QString::number(s.dl3)},
        {"tl1", QString::number(s.tl1)},
        {"tl2", QString::number(s.tl2)},
    };
    try {
        for (const auto &[name, value] : values)
            key.WriteString(QString::fromLatin1(name), value);
    } catch (const NoteriaError &) {
        ShowMessage(QStringLiteral("レジストリに書き込めませんでした。"));
    }
    key.CloseKey();
}
