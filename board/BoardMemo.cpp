/*
 * A memo editor whose background and text colours are held as TColor values and put into the
 * palette's Base and Text roles whenever either colour is set or the application palette changes.
 */
#include "board/BoardMemo.h"

#include <QEvent>

BoardMemo::BoardMemo(QWidget *parent)
    : MemoEdit(parent)
{
    // Applied at construction, so the default colours are in the palette before the first paint.
    applyColors();
}

void BoardMemo::setColor(TColor color)
{
    m_color = color;
    applyColors();
}

void BoardMemo::setFontColor(TColor color)
{
    m_fontColor = color;
    applyColors();
}

void BoardMemo::changeEvent(QEvent *event)
{
    // System colours follow a change of the desktop's palette.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
    MemoEdit::changeEvent(event);
}

void BoardMemo::applyColors()
{
    // Starting from the widget's own palette leaves every other role as it was.
    QPalette palette = this->palette();
    const QColor background = ColorText::ColorToQColor(m_color);
    const QColor text = ColorText::ColorToQColor(m_fontColor);
    // All three groups are set, so the colours stay the same when the memo loses focus or is
    // disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    setPalette(palette);
}
