#pragma once

#include "platform/ColorText.h"
#include "platform/MemoEdit.h"

/// The note's memo. It keeps its background and text colours as colour values,
/// so that a system colour such as clBtnFace stays itself rather than becoming
/// the RGB it is drawn with.
class BoardMemo : public MemoEdit
{
    Q_OBJECT
public:
    explicit BoardMemo(QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);
    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    TColor m_color = clWindow;
    TColor m_fontColor = clWindowText;
};
