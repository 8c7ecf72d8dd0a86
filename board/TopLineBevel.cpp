#include "board/TopLineBevel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TopLineBevel::TopLineBevel(QWidget *parent)
    : QFrame(parent)
{
    setFixedHeight(3);
    setFrameShape(QFrame::NoFrame);
}

void TopLineBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Each stroke covers whole device pixels: at a fractional scale a line one
    // logical pixel wide would fall between two rows and be blended away.
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m22();
    const qreal top = toDevice.dy();
    const int stroke = std::max(1, qRound(scale));
    // The first whole row inside the strip.
    const int firstRow = int(std::ceil(top - 0.01));
    const auto rowRect = [&](int row, int rows) { return QRectF(0, (row - top) / scale, width(), rows / scale); };
    painter.fillRect(rowRect(firstRow, stroke), palette().color(QPalette::Dark));
    painter.fillRect(rowRect(firstRow + stroke, stroke), palette().color(QPalette::Light));
}
