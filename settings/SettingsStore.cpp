#include "settings/SettingsStore.h"

#include "platform/ColorText.h"
#include "platform/IntText.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"
#include "platform/RegistryKey.h"

#include <array>
#include <optional>

namespace {

const QString kApplication = QStringLiteral("Noteria");

/// The stored values in the order they are written.
constexpr std::array<const char *, 17> kWriteOrder{
    "FontSize",  "FontName",  "FontColor", "BackColor",      "WindowWidth",
    "WindowHeight", "CloseLongTimeS", "CloseLongTimeM", "CloseShortTime", "DateStyle",
    "TimeStyle", "SystemSet", "dl1", "dl2", "dl3", "tl1", "tl2"};

using StoredTexts = std::array<QString, kWriteOrder.size()>;

/// The settings as they are stored, in write order.
StoredTexts storedTexts(const Settings &s)
{
    return {s.FontSize, s.FontName, s.FontColor, s.BackColor, s.WindowWidth, s.WindowHeight,
            QString::number(s.CloseLongTimeS), QString::number(s.CloseLongTimeM),
            QString::number(s.CloseShortTime), QString::number(s.DateStyle), QString::number(s.TimeStyle),
            s.SystemSet, QString::number(s.dl1), QString::number(s.dl2), QString::number(s.dl3),
            QString::number(s.tl1), QString::number(s.tl2)};
}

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

/// The value as stored; none when it is absent or not text.
std::optional<QString> storedText(const RegistryKey &key, const QString &name)
{
    if (!key.ValueExists(name))
        return std::nullopt;
    try {
        return key.ReadString(name);
    } catch (const NoteriaError &) {
        return std::nullopt;
    }
}

void readSettings(const RegistryKey &key, Settings &s)
{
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
}

} // namespace

void LoadSettings(Settings &s)
{
    RegistryKey key(kApplication);
    if (!key.OpenKey(false))
        return;
    readSettings(key, s);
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

void SaveSettings(const Settings &settings, const std::optional<Settings> &atStart)
{
    RegistryKey key(kApplication);
    if (!key.OpenKey(true))
        return;
    const StoredTexts texts = storedTexts(settings);
    const std::optional<StoredTexts> started =
        atStart ? std::optional<StoredTexts>(storedTexts(*atStart)) : std::nullopt;
    // A stored value is good when loading it gives back the same text. The
    // minimum window size plays no part: an empty stored size is bad anyway.
    Settings fromStore;
    readSettings(key, fromStore);
    FillDefaultSettings(fromStore, QSize());
    const StoredTexts good = storedTexts(fromStore);
    try {
        bool written = false;
        for (size_t i = 0; i < kWriteOrder.size(); ++i) {
            const QString name = QString::fromLatin1(kWriteOrder[i]);
            const std::optional<QString> held = storedText(key, name);
            const bool changed = !started || texts[i] != (*started)[i];
            const bool bad = !held || *held != good[i];
            if ((changed || bad) && held != texts[i]) {
                key.WriteString(name, texts[i]);
                written = true;
            }
        }
        if (written)
            key.FlushKey();
    } catch (const NoteriaError &) {
        ShowMessage(QStringLiteral("レジストリに書き込めませんでした。"));
    }
    key.CloseKey();
}
