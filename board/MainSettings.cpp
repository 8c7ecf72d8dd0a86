// The board window's side of the settings: loading, defaults, applying, saving.
#include "board/MainUnit.h"

#include "board/BoardMemo.h"
#include "platform/IntText.h"
#include "settings/SettingsStore.h"

void TMainForm::LoadSettings()
{
    SettingsStore::load(*this);
}

void TMainForm::FillDefaultSettings()
{
    SettingsStore::fillDefaults(*this, minimumOuterSize());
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
    const int points = IntText::StrToIntDef(FontSize, 12);
    // Qt cannot draw a size below one point; such a stored size keeps 12.
    font.setPointSize(points > 0 ? points : 12);
    MainMemo->setFont(font);
}

void TMainForm::SaveSettings()
{
    // Only what this run changed, so that another instance's changes survive.
    SettingsStore::save(*this, SettingsAtStart);
}
