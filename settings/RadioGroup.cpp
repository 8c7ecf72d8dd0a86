/*
 * Lays out a titled column of radio buttons by hand, with no layout manager. Each button's id in
 * the exclusive button group is its position in m_items, so the group's checked id is the item
 * index. arrangeItems recomputes every button's rectangle after construction, after each resize
 * and after each font change.
 */
#include "settings/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
{
    for (const QString &text : items) {
        auto *item = new QRadioButton(text, this);
        // The id equals the list index before the append, so checkedId() returns 0 for the first
        // button, and returns -1 while none is checked.
        m_group->addButton(item, int(m_items.size()));
        m_items.append(item);
    }
    arrangeItems();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index outside 0..count-1, such as -1, clears the selection instead of being ignored.
    if (index >= 0 && index < m_items.size()) {
        m_items.at(index)->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied by unchecking its checked button.
    m_group->setExclusive(false);
    for (QRadioButton *item : std::as_const(m_items))
        item->setChecked(false);
    m_group->setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    arrangeItems();
}

void RadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeItems();
}

void RadioGroup::arrangeItems()
{
    if (m_items.isEmpty())
        return;
    // Below a title line, the height is shared evenly; what does not divide is
    // split above and below the column.
    const int count = int(m_items.size());
    const int lineHeight = fontMetrics().height();
    // Five pixels of the height are kept out of the button rows. For example, with a 12-pixel line
    // and a height of 89 and four items, room is 72, each item is 18 high and the first starts at
    // 13; with a height of 65 and two items, room is 48, each item is 24 high and the first still
    // starts at 13.
    const int room = height() - lineHeight - 5;
    const int itemHeight = room / count;
    const int top = lineHeight + 1 + (room % count) / 2;
    const int itemWidth = width() - 10;
    for (int i = 0; i < count; ++i)
        m_items.at(i)->setGeometry(8, top + i * itemHeight, itemWidth, itemHeight);
}
