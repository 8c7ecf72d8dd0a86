/*
 * Fills in the style option the tab bar would paint tab `index` with, and asks its style for the
 * caption's sub-rectangle.
 */
#include "support/TabTextRoom.h"

#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

QRect TabTextRoom(const QTabBar *tabs, int index)
{
    QStyleOptionTab option;
    option.initFrom(tabs);
    option.rect = tabs->tabRect(index);
    option.text = tabs->tabText(index);
    option.shape = tabs->shape();
    option.documentMode = tabs->documentMode();
    return tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
}
