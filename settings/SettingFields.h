#pragma once

#include "platform/Fonts.h"
#include "settings/Settings.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

/// What loading accepts for a setting, and how the field holds it.
enum class SettingKind {
    Text,        // taken as stored
    IntegerText, // an integer, held as its decimal text; anything else counts as absent
    ColorText,   // a colour text; one that names no colour counts as absent
    ShortText,   // the first three characters of what is stored
    Count,       // the low 16 bits of an integer
    Integer,     // an integer
};

/// The field of Settings that holds a setting.
using SettingMember = std::variant<QString Settings::*, quint16 Settings::*, int Settings::*>;

/// One stored setting.
struct SettingField
{
    const char *name; // as stored
    SettingMember member;
    SettingKind kind;
    /// What the field holds when the store has nothing usable: a number takes
    /// it on loading, an empty text when the defaults are filled in. None for
    /// the window size, which defaults to the window's smallest size.
    const char *defaultText;

    /// The field of `settings` as it is stored: a text as held, a number as
    /// its decimal text.
    QString text(const Settings &settings) const;
};

/// The seventeen settings, in the order they are written. Loading, saving and
/// the defaults all walk this list.
inline constexpr std::array<SettingField, 17> kSettingFields{{
    {"FontSize", &Settings::FontSize, SettingKind::IntegerText, "12"},
    {"FontName", &Settings::FontName, SettingKind::Text, kDesignFace},
    {"FontColor", &Settings::FontColor, SettingKind::ColorText, "clWindowText"},
    {"BackColor", &Settings::BackColor, SettingKind::ColorText, "clBtnFace"},
    {"WindowWidth", &Settings::WindowWidth, SettingKind::IntegerText, nullptr},
    {"WindowHeight", &Settings::WindowHeight, SettingKind::IntegerText, nullptr},
    {"CloseLongTimeS", &Settings::CloseLongTimeS, SettingKind::Count, "30"},
    {"CloseLongTimeM", &Settings::CloseLongTimeM, SettingKind::Count, "1"},
    {"CloseShortTime", &Settings::CloseShortTime, SettingKind::Count, "10"},
    {"DateStyle", &Settings::DateStyle, SettingKind::Integer, "0"},
    {"TimeStyle", &Settings::TimeStyle, SettingKind::Integer, "0"},
    {"SystemSet", &Settings::SystemSet, SettingKind::ShortText, "F"},
    {"dl1", &Settings::dl1, SettingKind::Integer, "0"},
    {"dl2", &Settings::dl2, SettingKind::Integer, "0"},
    {"dl3", &Settings::dl3, SettingKind::Integer, "0"},
    {"tl1", &Settings::tl1, SettingKind::Integer, "0"},
    {"tl2", &Settings::tl2, SettingKind::Integer, "0"},
}};

namespace SettingFieldChecks {

constexpr bool KindFitsMember(const SettingField &field)
{
    switch (field.kind) {
    case SettingKind::Count: return std::holds_alternative<quint16 Settings::*>(field.member) && field.defaultText;
    case SettingKind::Integer: return std::holds_alternative<int Settings::*>(field.member) && field.defaultText;
    default: return std::holds_alternative<QString Settings::*>(field.member);
    }
}

constexpr bool EachOnce()
{
    for (size_t i = 0; i < kSettingFields.size(); ++i) {
        for (size_t j = i + 1; j < kSettingFields.size(); ++j) {
            if (std::string_view(kSettingFields[i].name) == std::string_view(kSettingFields[j].name)
                || kSettingFields[i].member == kSettingFields[j].member)
                return false;
        }
    }
    return true;
}

} // namespace SettingFieldChecks

static_assert(std::ranges::all_of(kSettingFields, SettingFieldChecks::KindFitsMember),
              "a setting's kind does not fit its field, or a number has no default");
static_assert(SettingFieldChecks::EachOnce(), "a name or a field is listed twice");

inline QString SettingField::text(const Settings &settings) const
{
    return std::visit(
        [&settings](auto pointer) -> QString {
            if constexpr (std::is_same_v<decltype(pointer), QString Settings::*>)
                return settings.*pointer;
            else
                return QString::number(settings.*pointer);
        },
        member);
}
