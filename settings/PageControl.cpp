#include "settings/PageControl.h"

#include <QProxyStyle>
#include <QTabBar>

namespace {

/// The application's style with the narrower tab padding of the desktop the
/// dialog was designed for: six pixels left and right of a caption.
class CompactTabStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    auto *style = new CompactTabStyle;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
}
