#pragma once

#include "platform/ColorText.h"
#include "settings/SettingFields.h"

#include <QString>

#include <stdexcept>

/// The defaults of kSettingFields, for the places that offer one (the settings
/// dialog's default buttons) or fall back to one (a stored value that cannot
/// be shown). Asked for a setting with no default, Text and Number do not
/// compile.
namespace SettingDefaults {

/// The entry of kSettingFields for the setting held in `member`.
constexpr const SettingField &FieldOf(SettingMember member)
{
    for (const SettingField &field : kSettingFields) {
        if (field.member == member)
            return field;
    }
    throw std::logic_error("not a stored setting");
}

/// The default of the setting held in `member`, as stored (UTF-8).
consteval const char *Text(SettingMember member)
{
    // A setting without a default holds a null pointer, and reading it does
    // not compile. (Comparing the pointer with null would be the plain test,
    // but GCC's UndefinedBehaviorSanitizer build takes that for no constant.)
    const char *text = FieldOf(member).defaultText;
    if (text[0] == '\0')
        throw std::logic_error("a setting with an empty default");
    return text;
}

/// The default of `field`, a count, an integer or a decimal text, as a number.
constexpr int NumberOf(const SettingField &field)
{
    if (!field.defaultText || !*field.defaultText)
        throw std::logic_error("a setting without a default");
    int value = 0;
    for (const char *digit = field.defaultText; *digit; ++digit) {
        if (*digit < '0' || *digit > '9')
            throw std::logic_error("a default that is not a number");
        value = value * 10 + (*digit - '0');
    }
    return value;
}

/// The default of the count, integer or decimal text held in `member`.
consteval int Number(SettingMember member)
{
    return NumberOf(FieldOf(member));
}

/// The default of a colour text, as the colour it names.
inline TColor Color(QString Settings::*member)
{
    return ColorText::StringToColor(QString::fromUtf8(FieldOf(member).defaultText));
}

} // namespace SettingDefaults
