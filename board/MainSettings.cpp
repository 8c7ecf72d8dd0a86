// The board window's side of the settings: loading, defaults, applying, saving.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "platform/IntText.h"
#include "settings/SettingDefaults.h"
#include "settings/SettingsStore.h"

void TMainForm::LoadSettings()
{
    SettingsStore::Load(*this);
}

void TMainForm::FillDefaultSettings()
{
    SettingsStore::FillDefaults(*this, minimumOuterSize());
    SettingsAtStart = *this;
}

void TMainForm::ApplyWindowSettings()
{
    QSize size = outerSize();
    int value = 0;
    if (IntText::TryStrToInt(WindowHeight, value) && value >= minimumOuterSize().height())
        size.setHeight(value);
    if (IntText::TryStrToInt(WindowWidth, value) && value >= minimumOuterSize().width())
        size.setWidth(value);
    m_outer.setStored(size);

    QFont font = MainMemo->font();
    if (!FontName.isEmpty())
        font.setFamily(FontName);
    constexpr int kDefaultPoints = SettingDefaults::Number(&Settings::FontSize);
    const int points = IntText::StrToIntDef(FontSize, kDefaultPoints);
    // Qt cannot draw a size below one point; such a stored size keeps the default.
    font.setPointSize(points > 0 ? points : kDefaultPoints);
    MainMemo->setFont(font);
}

void TMainForm::SaveSettings()
{
    // Only what this run changed, so that another instance's changes survive.
    SettingsStore::Save(*this, SettingsAtStart);
}
