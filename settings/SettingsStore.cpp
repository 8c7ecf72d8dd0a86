#include "settings/SettingsStore.h"

#include "ProgramNames.h"

#include "platform/ColorText.h"
#include "platform/IntText.h"
#include "platform/NoteriaError.h"
#include "platform/Prompter.h"
#include "platform/RegistryKey.h"
#include "settings/SettingDefaults.h"
#include "settings/SettingFields.h"

#include <optional>
#include <variant>

namespace {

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
QString integerText(const QString &stored)
{
    int value = 0;
    if (!IntText::TryStrToInt(stored, value))
        return {};
    return QString::number(value);
}

/// A stored colour text; one that names no colour counts as absent.
QString colorText(const QString &stored)
{
    TColor color = 0;
    return ColorText::TryStringToColor(stored, color) ? stored : QString();
}

/// Sets the field from the text stored under its name.
void loadField(Settings &s, const SettingField &field, const QString &stored)
{
    switch (field.kind) {
    case SettingKind::Text: s.*std::get<QString Settings::*>(field.member) = stored; return;
    case SettingKind::IntegerText: s.*std::get<QString Settings::*>(field.member) = integerText(stored); return;
    case SettingKind::ColorText: s.*std::get<QString Settings::*>(field.member) = colorText(stored); return;
    case SettingKind::ShortText:
        // Only the first character matters; the field holds three at most.
        s.*std::get<QString Settings::*>(field.member) = stored.left(3);
        return;
    case SettingKind::Count:
        // A count keeps the low 16 bits of what is stored.
        s.*std::get<quint16 Settings::*>(field.member) = quint16(
            IntText::StrToIntDef(stored, SettingDefaults::NumberOf(field)));
        return;
    case SettingKind::Integer:
        s.*std::get<int Settings::*>(field.member) = IntText::StrToIntDef(stored, SettingDefaults::NumberOf(field));
        return;
    }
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
    for (const SettingField &field : kSettingFields)
        loadField(s, field, readText(key, QLatin1String(field.name)));
}

} // namespace

void SettingsStore::Load(Settings &s)
{
    RegistryKey key{QLatin1String(Noteria::kApplication)};
    if (!key.OpenKey(false))
        return;
    readSettings(key, s);
    key.CloseKey();
}

void SettingsStore::FillDefaults(Settings &s, QSize minimumOuterSize)
{
    if (s.WindowHeight.isEmpty())
        s.WindowHeight = QString::number(minimumOuterSize.height());
    if (s.WindowWidth.isEmpty())
        s.WindowWidth = QString::number(minimumOuterSize.width());
    for (const SettingField &field : kSettingFields) {
        const auto *member = std::get_if<QString Settings::*>(&field.member);
        if (member && field.defaultText && (s.**member).isEmpty())
            s.**member = QString::fromUtf8(field.defaultText);
    }
    // The counts are loaded with their defaults; a zero here is one that was stored.
    if (s.CloseLongTimeS == 0 && s.CloseLongTimeM == 0)
        s.CloseLongTimeS = SettingDefaults::Number(&Settings::CloseLongTimeS);
    if (s.CloseLongTimeM > 60)
        s.CloseLongTimeM = SettingDefaults::Number(&Settings::CloseLongTimeM);
    if (s.CloseShortTime == 0)
        s.CloseShortTime = SettingDefaults::Number(&Settings::CloseShortTime);
}

void SettingsStore::Save(const Settings &settings, const std::optional<Settings> &atStart)
{
    RegistryKey key{QLatin1String(Noteria::kApplication)};
    if (!key.OpenKey(true))
        return;
    // A stored value is good when loading it gives back the same text. The
    // minimum window size plays no part: an empty stored size is bad anyway.
    Settings fromStore;
    readSettings(key, fromStore);
    FillDefaults(fromStore, QSize());
    try {
        bool written = false;
        for (const SettingField &field : kSettingFields) {
            const QString name = QLatin1String(field.name);
            const QString text = field.text(settings);
            const std::optional<QString> held = storedText(key, name);
            const bool changed = !atStart || text != field.text(*atStart);
            const bool bad = !held || *held != field.text(fromStore);
            if ((changed || bad) && held != text) {
                key.WriteString(name, text);
                written = true;
            }
        }
        if (written)
            key.FlushKey();
    } catch (const NoteriaError &) {
        Prompts::ShowMessage(QStringLiteral("レジストリに書き込めませんでした。"));
    }
    key.CloseKey();
}
