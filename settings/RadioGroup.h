#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

/// A titled group of radio buttons in one column, of which at most one is
/// selected. The buttons share the group's height evenly below the title.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    /// The selected item, counted from 0; -1 while none is selected.
    int itemIndex() const;
    void setItemIndex(int index);
    const QList<QRadioButton *> &items() const { return m_items; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void arrangeItems();

    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_items;
};
