#include "board/TopLineBevel.h"

#include <QPainter>

TopLineBevel::TopLineBevel(QWidget *parent)
    : QFrame(parent)
{
    setFixedHeight(3);
    setFrameShape(QFrame::NoFrame);
}

void TopLineBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}
