#pragma once

#include <QToolButton>

/// A flat tool-bar button as the board window draws it: no frame until the
/// pointer is over it, the glyph left of the caption with 4 pixels between
/// them, both centred, and the caption's access key underlined. Never takes
/// the focus.
class SpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
