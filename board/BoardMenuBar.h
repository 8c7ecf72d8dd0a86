#pragma once

#include <QMenuBar>

/// The board window's menu bar. It keeps the height of a bar with items when
/// all of its items are hidden (display mode without the countdown), so the
/// note never moves when the countdown or the edit-mode menus come and go;
/// and a lone Alt does not move the focus into it, so the Enter or Esc that
/// follows reaches the note.
class BoardMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit BoardMenuBar(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The height the style gives the bar with one item of text in it.
    int heightWithAnItem() const;
};
