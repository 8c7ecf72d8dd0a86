#include "settings/PageControl.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

namespace {

/// The application's style with the narrower tab padding of the desktop the
/// dialog was designed for: six pixels left and right of a caption.
class CompactTabStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

/// A new instance of the style that in the end draws for `style`. A style
/// that is itself a proxy (qt6ct's) asks its own proxy, not this one, for
/// the padding while drawing: the tab would be sized with the narrow padding
/// and its caption clipped to the wide one. The style at the end of the
/// chain asks this proxy for both.
QStyle *createDrawingStyle(const QStyle *style)
{
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? QStyleFactory::create(style->name()) : nullptr;
}

} // namespace

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    QStyle *drawing = createDrawingStyle(QApplication::style());
    auto *style = drawing ? new CompactTabStyle(drawing) : new CompactTabStyle;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
}
