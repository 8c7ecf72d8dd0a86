// The settings dialog's tab captions are drawn whole in every style the
// desktop may set: the room each tab leaves for its caption, as the style that
// draws it measures that room, holds the whole caption. The program runs under
// a style override that is itself a proxy style over another one (qt6ct's, as
// with QT_QPA_PLATFORMTHEME=qt6ct), the case where a tab's size and its
// drawing once came from two different styles.
#include "board/MainUnit.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/TabTextRoom.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

/// The style named on the command line or in QT_STYLE_OVERRIDE when the
/// program starts, if it can be loaded: one of Qt's own styles wrapped in a
/// proxy style, as desktops' configuration tools do.
constexpr char kProxyStyleOverride[] = "qt6ct-style";

} // namespace

class TestSettingsTabs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsWhole_data();
    void captionsWhole();

private:
    BoardWindowFixture m_board;
};

void TestSettingsTabs::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestSettingsTabs::cleanup()
{
    m_board.tearDown();
}

void TestSettingsTabs::captionsWhole_data()
{
    QTest::addColumn<QString>("style");
    const bool proxyLoaded = QApplication::style()->name() == QLatin1String(kProxyStyleOverride);
    QStringList styles{QString(), QStringLiteral("Fusion"), QStringLiteral("Windows")};
    if (!proxyLoaded)
        qWarning("%s is not installed: the proxy style case is not tried (scripts/deps.sh installs qt6ct)",
                 kProxyStyleOverride);
    for (const QString &style : styles) {
        const QByteArray name = style.isEmpty() ? "style at start (" + QApplication::style()->name().toLatin1() + ")"
                                                : style.toLatin1();
        QTest::newRow(name.constData()) << style;
    }
}

void TestSettingsTabs::captionsWhole()
{
    QFETCH(QString, style);
    const QString atStart = QApplication::style()->name();
    const auto restore = qScopeGuard([&style, atStart] {
        if (!style.isEmpty())
            QApplication::setStyle(atStart);
    });
    if (!style.isEmpty())
        QApplication::setStyle(style);

    TMainForm &form = m_board.show();
    TSetForm dialog(&form);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QTabBar *tabs = dialog.PageControl1->tabBar();
    QCOMPARE(tabs->count(), 3);
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        const QRect room = TabTextRoom(tabs, i);
        const int caption = tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(i)).width();
        QVERIFY2(room.width() >= caption,
                 qPrintable(QStringLiteral("%1: %2 pixels of room for a caption of %3")
                                .arg(tabs->tabText(i))
                                .arg(room.width())
                                .arg(caption)));
        // Across the tab, not past it (the style may reach into its edge above and below).
        QVERIFY(room.left() >= tab.left() && room.right() <= tab.right());
        // All three tabs in sight, without scroll buttons.
        QVERIFY(tabs->rect().contains(tab));
    }
}

int main(int argc, char *argv[])
{
    if (QStyleFactory::keys().contains(QLatin1String(kProxyStyleOverride), Qt::CaseInsensitive))
        qputenv("QT_STYLE_OVERRIDE", kProxyStyleOverride);
    QApplication app(argc, argv);
    TestSettingsTabs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingstabs.moc"
