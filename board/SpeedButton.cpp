/*
 * Draws a flat tool button itself. The constructor sets auto-raise, no focus and text beside the
 * icon. paintEvent draws the style's tool panel only for an enabled button that is hovered,
 * pressed or checked. It then centres the glyph and caption together as one block, moved one pixel
 * right and down while pressed.
 */
#include "board/SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {
// Gap in pixels between glyph and caption, added only when both are present.
constexpr int kGlyphSpacing = 4;
}

SpeedButton::SpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);

    // The frame only while hovered or pressed, as the style draws a raised tool button.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On)) {
        // A disabled button gets no frame, even under the pointer.
        if (option.state & QStyle::State_Enabled)
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    }

    const bool enabled = isEnabled();
    const QPixmap glyph = icon().pixmap(iconSize(), devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
    const QFontMetrics metrics(font());
    const QString caption = text();
    QString shown = caption;
    shown.remove(QLatin1Char('&')); // width of the caption as drawn, access marks hidden
    const int textWidth = metrics.horizontalAdvance(shown);
    const int glyphWidth = glyph.isNull() ? 0 : iconSize().width();
    // For example, a 16-pixel glyph and a 40-pixel caption give 16 + 4 + 40 = 60, so in an
    // 80-pixel button the block starts at x = (80 - 60) / 2 = 10.
    const int contentWidth = glyphWidth + (glyphWidth && textWidth ? kGlyphSpacing : 0) + textWidth;

    QRect area = rect();
    // The pressed look: the content shifts one pixel right and down.
    if (isDown())
        area.translate(1, 1);
    int x = area.x() + (area.width() - contentWidth) / 2;
    if (!glyph.isNull()) {
        const int y = area.y() + (area.height() - iconSize().height()) / 2;
        painter.drawPixmap(QRect(QPoint(x, y), iconSize()), glyph);
        x += glyphWidth + kGlyphSpacing;
    }
    const QRect textRect(x, area.y(), textWidth + 1, area.height());
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), enabled, caption,
                         QPalette::ButtonText);
}
