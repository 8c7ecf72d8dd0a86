#pragma once

#include <QFrame>

/// A lowered line along the top edge of a 3-pixel strip: a shadow line with a
/// highlight line under it, each as many whole device pixels high as the
/// scale rounds to.
class TopLineBevel : public QFrame
{
    Q_OBJECT
public:
    explicit TopLineBevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
