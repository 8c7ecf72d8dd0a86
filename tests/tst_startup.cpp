// What the program sets up before its first window (PrepareApplication, as
// main() calls it): Qt's own texts in Japanese whatever the locale (the tests
// run under C.UTF-8), and the name a screen reader gives the program.
#include "Version.h"
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/ApplicationStart.h"
#include "support/BoardWindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void memoContextMenuIsJapanese_data();
    void memoContextMenuIsJapanese();
    void applicationIsAnnouncedAsNoteria();
    void namesForSettingsAndDesktopStayAscii();

private:
    BoardWindowFixture m_board;
};

void TestStartup::initTestCase()
{
    ApplicationStart::PrepareApplication();
}

void TestStartup::init()
{
    m_board.setUp(QDateTime(QDate(1999, 6, 12), QTime(8, 30)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestStartup::cleanup()
{
    m_board.tearDown();
}

void TestStartup::memoContextMenuIsJapanese_data()
{
    QTest::addColumn<QChar>("mode");
    QTest::addColumn<QString>("entry");
    // Display mode: the memo is read-only, only copying and selecting remain.
    QTest::newRow("display, copy") << QChar(u'M') << u"コピー(&C)"_s;
    QTest::newRow("display, select all") << QChar(u'M') << u"すべてを選択"_s;
    QTest::newRow("edit, paste") << QChar(u'E') << u"貼り付け(&P)"_s;
    QTest::newRow("edit, undo") << QChar(u'E') << u"元に戻す(&U)"_s;
}

// The memo's context menu at start, before any dialog has been opened.
void TestStartup::memoContextMenuIsJapanese()
{
    QFETCH(QChar, mode);
    QFETCH(QString, entry);
    m_board.folder->writeFile(u"board.txt"_s, "会議は 10 時から");
    TMainForm &form = m_board.show();
    if (mode == u'E')
        form.EditBtnClick();

    const std::unique_ptr<QMenu> menu(form.MainMemo->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0));
    }
    QVERIFY2(texts.contains(entry), qPrintable(texts.join(u" | "_s)));
}

void TestStartup::applicationIsAnnouncedAsNoteria()
{
    m_board.show();
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QVERIFY(application);
    QCOMPARE(application->role(), QAccessible::Application);
    QCOMPARE(application->text(QAccessible::Name), u"ノテリア"_s);
    // The board window is one of its children, under its dated caption.
    bool found = false;
    for (int i = 0; i < application->childCount(); ++i) {
        if (QAccessibleInterface *child = application->child(i); child && child->object() == m_board.form.get())
            found = child->text(QAccessible::Name)
                        .startsWith(u"ノテリア   Ver "_s + QLatin1StringView(Noteria::kVersion)
                                    + u"   --- ［1999年6月12日"_s);
    }
    QVERIFY(found);
}

// The window class and the settings file keep the ASCII name.
void TestStartup::namesForSettingsAndDesktopStayAscii()
{
    QCOMPARE(QCoreApplication::organizationName(), u"mivaro"_s);
    QCOMPARE(QCoreApplication::applicationName(), u"Noteria"_s);
    QCOMPARE(QGuiApplication::desktopFileName(), u"noteria"_s);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
