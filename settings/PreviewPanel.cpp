/*
 * Draws the settings dialog's colour and font preview. The setters only store a colour value and
 * schedule a repaint. Each paint converts the stored colours to screen colours afresh, so a
 * palette change, which changeEvent turns into a repaint, shows system colours as they now are.
 */
#include "settings/PreviewPanel.h"

#include <QEvent>
#include <QPainter>

PreviewPanel::PreviewPanel(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void PreviewPanel::setColor(TColor color)
{
    m_color = color;
    update();
}

void PreviewPanel::setFontColor(TColor color)
{
    m_fontColor = color;
    update();
}

void PreviewPanel::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own scope so that it has ended before QFrame paints, because a
        // widget can be painted by only one painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), ColorText::ColorToQColor(m_color));
        painter.setPen(ColorText::ColorToQColor(m_fontColor));
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
    QFrame::paintEvent(event); // the bevel, over the background
}

void PreviewPanel::changeEvent(QEvent *event)
{
    // System colours are drawn as the desktop's palette has them now.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        update();
    QFrame::changeEvent(event);
}
