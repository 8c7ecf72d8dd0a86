#include "board/BoardMenuBar.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>

BoardMenuBar::BoardMenuBar(QWidget *parent)
    : QMenuBar(parent)
{}

int BoardMenuBar::heightWithAnItem() const
{
    // Measured as the bar measures its items: the caption's text size, grown
    // by the style to an item, plus the bar's own margins.
    const QAction probe(QStringLiteral("[TimerMessage]"));
    QStyleOptionMenuItem option;
    initStyleOption(&option, &probe);
    const QStyle *style = this->style();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, probe.text());
    const int item = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this).height();
    const int frame = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int margin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
    const int below = style->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this);
    return item + below + 2 * frame + 2 * margin;
}

QSize BoardMenuBar::sizeHint() const
{
    QSize size = QMenuBar::sizeHint();
    size.setHeight(std::max(size.height(), heightWithAnItem()));
    return size;
}

QSize BoardMenuBar::minimumSizeHint() const
{
    QSize size = QMenuBar::minimumSizeHint();
    size.setHeight(std::max(size.height(), heightWithAnItem()));
    return size;
}

int BoardMenuBar::heightForWidth(int width) const
{
    return std::max(QMenuBar::heightForWidth(width), heightWithAnItem());
}

bool BoardMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // The bar watches the window for an Alt pressed and released alone, and
    // then takes the keyboard focus for its items. The window's keys act on
    // the note (Enter edits, Esc closes) and its menus open with Alt and
    // their letter, so the lone Alt is kept from the bar.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta)
            return false;
    }
    return QMenuBar::eventFilter(watched, event);
}
