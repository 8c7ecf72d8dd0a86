#pragma once

#include "platform/ColorText.h"

#include <QFrame>

/// The colour and font preview of the settings dialog: a lowered panel that
/// shows its caption centred, in its own font, in the chosen text colour on the
/// chosen background. The colours are kept as colour values, so a system colour
/// such as clBtnFace stays itself until another colour is chosen.
class PreviewPanel : public QFrame
{
    Q_OBJECT
public:
    explicit PreviewPanel(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    TColor color() const { return m_color; }
    void setColor(TColor color);
    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
    TColor m_color = clBtnFace;
    TColor m_fontColor = clWindowText;
};
