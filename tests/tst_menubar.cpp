// The board window's menu bar on the real window: it keeps its height whether
// it shows the countdown, the edit-mode menus or nothing, and a lone Alt does
// not take the keys meant for the note.
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

/// The countdown of a row: never armed, shown in the menu bar, or stopped by a click on it.
bool KnownCountdown(const QString &countdown)
{
    return countdown == u"never started" || countdown == u"shown" || countdown == u"stopped";
}

} // namespace

class TestMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noteStaysPut_data();
    void noteStaysPut();
    void loneAltLeavesEnterAndEscToTheNote_data();
    void loneAltLeavesEnterAndEscToTheNote();
    void separatorShowsNoText();

private:
    /// Shows the window with a note; "shown" gives the countdown its first
    /// caption, "stopped" stops it again with a click on it.
    TMainForm &showWithCountdown(const QString &countdown);
    /// Where the note begins in the window, once pending layouts are done.
    int memoTop() const;

    BoardWindowFixture m_board;
    std::unique_ptr<QStyle> m_style;
};

void TestMenuBar::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestMenuBar::cleanup()
{
    m_board.tearDown();
    QApplication::setFont(QFont(), "QMenuBar");
    m_style.reset();
}

TMainForm &TestMenuBar::showWithCountdown(const QString &countdown)
{
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.folder->writeSettingsFile(countdown == u"never started" ? "[General]\nSystemSet=F\n"
                                                                    : "[General]\nSystemSet=T\n");
    if (!m_board.showActive())
        QTest::qFail("the window did not become active", __FILE__, __LINE__);
    TMainForm &form = *m_board.form;
    if (countdown != u"never started") {
        m_board.clock->advanceMs(1000);
        form.Timer1Timer();
    }
    if (countdown == u"stopped")
        form.TimerMsg->trigger();
    return form;
}

int TestMenuBar::memoTop() const
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const TMainForm &form = *m_board.form;
    return form.MainMemo->mapTo(&form, QPoint(0, 0)).y();
}

void TestMenuBar::noteStaysPut_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("menuFace");
    QTest::addColumn<int>("menuFontPixels");
    QTest::addColumn<QString>("countdown");
    // The window's own font; a desktop's larger menu font; a face without
    // Japanese letters, which come from another, taller face.
    const struct
    {
        const char *face;
        int pixels;
    } fonts[] = {{"", 0}, {"", 24}, {"Liberation Sans", 13}};
    for (const char *style : {"Fusion", "Windows"}) {
        for (const auto &font : fonts) {
            for (const char *countdown : {"never started", "shown", "stopped"}) {
                const QByteArray name = QByteArray(style) + ", menu font "
                    + (*font.face ? font.face : "as the window's") + " " + QByteArray::number(font.pixels)
                    + " px, countdown " + countdown;
                QTest::newRow(name.constData()) << QString::fromLatin1(style) << QString::fromLatin1(font.face)
                                                << font.pixels << QString::fromLatin1(countdown);
            }
        }
    }
}

void TestMenuBar::noteStaysPut()
{
    QFETCH(QString, style);
    QFETCH(QString, menuFace);
    QFETCH(int, menuFontPixels);
    QFETCH(QString, countdown);
    if (!KnownCountdown(countdown))
        QFAIL(UnknownRow("countdown", countdown).constData());
    m_style.reset(QStyleFactory::create(style));
    QVERIFY(m_style);
    m_board.folder->writeFile(QStringLiteral("board.txt"), "note");
    m_board.folder->writeSettingsFile(countdown == u"never started" ? "[General]\nSystemSet=F\n"
                                                                    : "[General]\nSystemSet=T\n");
    TMainForm &form = m_board.show();
    form.setStyle(m_style.get());
    for (QWidget *child : form.findChildren<QWidget *>())
        child->setStyle(m_style.get());
    if (menuFontPixels > 0) {
        QFont menuFont = form.MainMenu1->font();
        if (!menuFace.isEmpty())
            menuFont.setFamilies({menuFace});
        menuFont.setPixelSize(menuFontPixels);
        form.MainMenu1->setFont(menuFont);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (countdown != u"never started") {
        m_board.clock->advanceMs(1000);
        form.Timer1Timer();
        QVERIFY(form.TimerMsg->isVisible());
    }
    if (countdown == u"stopped")
        form.TimerMsg->trigger();
    QCOMPARE(form.TimerMsg->isVisible(), countdown == u"shown");
    const int displayed = memoTop();

    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.isEditMode());
    const int edited = memoTop();
    // Under the bar with its menus and the line below it.
    QVERIFY(edited >= form.MainMenu1->fontMetrics().height() + 3);
    QCOMPARE(displayed, edited);

    // Edit mode has stopped the countdown: display mode now shows an empty bar.
    QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
    QVERIFY(!form.isEditMode());
    QVERIFY(!form.TimerMsg->isVisible());
    QCOMPARE(memoTop(), edited);
}

void TestMenuBar::loneAltLeavesEnterAndEscToTheNote_data()
{
    QTest::addColumn<QString>("countdown");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("key");
    for (const char *countdown : {"never started", "shown", "stopped"}) {
        for (const bool editMode : {false, true}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                const QByteArray name = QByteArray(countdown)
                    + (editMode ? ", edit mode, Alt then " : ", display mode, Alt then ")
                    + (key == Qt::Key_Return ? "Enter" : "Esc");
                QTest::newRow(name.constData()) << QString::fromLatin1(countdown) << editMode << int(key);
            }
        }
    }
}

void TestMenuBar::loneAltLeavesEnterAndEscToTheNote()
{
    QFETCH(QString, countdown);
    QFETCH(bool, editMode);
    QFETCH(int, key);
    if (!KnownCountdown(countdown))
        QFAIL(UnknownRow("countdown", countdown).constData());
    TMainForm &form = showWithCountdown(countdown);
    if (editMode) {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        QVERIFY(form.isEditMode());
        form.MainMemo->moveCursor(QTextCursor::End);
    }
    QCOMPARE(QApplication::focusWidget(), form.MainMemo);

    // Alt pressed and released alone, as the keyboard sends it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form.MainMemo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    if (!editMode && key == Qt::Key_Return) {
        QVERIFY(form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note"));
    } else if (!editMode) {
        QVERIFY(!form.isVisible());
    } else if (key == Qt::Key_Return) {
        QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note\n"));
    } else {
        QVERIFY(form.isVisible());
        QVERIFY(form.isEditMode());
        QCOMPARE(form.MainMemo->toPlainText(), QStringLiteral("note"));
        QCOMPARE(QApplication::focusWidget(), form.MainMemo);
    }
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(m_board.prompter->boxes().isEmpty());
}

void TestMenuBar::separatorShowsNoText()
{
    TMainForm &form = showWithCountdown(QStringLiteral("never started"));
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    QVERIFY(form.N1->isSeparator());
    QVERIFY(form.N1->text().isEmpty());

    // The menu as the user opens it, against one with a plain separator
    // line: the separator's place looks the same in both.
    QMenu *menu = form.BoardMenu;
    QMenu plain;
    plain.setFont(menu->font());
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            plain.addSeparator();
        else
            plain.addAction(action->text())->setShortcut(action->shortcut());
    }
    for (QMenu *shown : {menu, &plain}) {
        shown->popup(form.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    const QRect place = menu->actionGeometry(form.N1);
    QCOMPARE(plain.actionGeometry(plain.actions().at(2)), place);
    QCOMPARE(menu->grab(place).toImage(), plain.grab(place).toImage());
    menu->close();
    plain.close();
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
