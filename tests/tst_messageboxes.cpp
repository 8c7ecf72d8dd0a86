// The real message boxes behind MessageBox, ShowMessage and the standard
// exception report: icons, captions, buttons and answers.
#include "Version.h"
#include "platform/ApplicationTitle.h"
#include "platform/Guard.h"
#include "platform/MessageBoxPrompter.h"
#include "platform/Prompter.h"
#include "support/ModalDialogs.h"
#include "support/UnknownRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// What answerNextBox copied out of one message box, read by the test only after MessageBox has
// returned.
struct SeenBox
{
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

/// Looks at the next message box once it is open, then presses the button
/// whose text starts with `press`.
void answerNextBox(SeenBox *seen, const QString &press)
{
    // The lambda keeps a raw pointer to the caller's SeenBox, so the caller must keep it alive
    // until the box is answered, which the tests do by checking it after MessageBox returns.
    WhenModal<QMessageBox>([seen, press](QMessageBox *box) {
        seen->text = box->text();
        seen->caption = box->windowTitle();
        seen->icon = box->icon();
        // Buttons are recorded in the box's own order; tests that do not rely on that order use
        // contains or sort instead.
        for (QAbstractButton *button : box->buttons())
            seen->buttons.append(button->text());
        // A box with no default button records an empty string.
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton *button : box->buttons()) {
            // A prefix match, so "はい" presses "はい(&Y)" without the row spelling out the
            // accelerator.
            if (button->text().startsWith(press)) {
                button->click();
                return;
            }
        }
        // With no matching button, the test fails and the box is still closed with done(0), so the
        // blocked MessageBox call returns instead of hanging.
        QTest::qFail(UnknownRow("press", press).constData(), __FILE__, __LINE__);
        box->done(0);
    });
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets the real message-box prompter; cleanup removes it so no later test prompts
    // through a stale object.
    void init() { Prompts::Prompter::install(&m_boxes); }
    void cleanup() { Prompts::Prompter::install(nullptr); }

    void questions_data();
    void questions();
    void escapeCancels_data();
    void escapeCancels();
    void warning();
    void plainMessage();
    void exceptionReport_data();
    void exceptionReport();

private:
    Prompts::MessageBoxPrompter m_boxes;
};

void TestMessageBoxes::questions_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("defaultButton");
    // The two flag values differ only in 0x100, and the rows expect that bit to move the default
    // button from はい to いいえ.
    QTest::newRow("yes, Yes default") << 0x24u << "はい" << int(Prompts::IDYES) << "はい(&Y)";
    QTest::newRow("no, Yes default") << 0x24u << "いいえ" << int(Prompts::IDNO) << "はい(&Y)";
    QTest::newRow("yes, No default") << 0x124u << "はい" << int(Prompts::IDYES) << "いいえ(&N)";
}

void TestMessageBoxes::questions()
{
    QFETCH(unsigned, flags);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(QString, defaultButton);
    SeenBox seen;
    answerNextBox(&seen, press);
    // MessageBox returns the id of whichever button answerNextBox pressed, while the box's text
    // and caption go through unchanged, line break included.
    QCOMPARE(Prompts::MessageBox(QStringLiteral("一行目\n二行目"), QStringLiteral("確認"), flags), result);
    QCOMPARE(seen.text, QStringLiteral("一行目\n二行目"));
    QCOMPARE(seen.caption, QStringLiteral("確認"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(QStringLiteral("はい(&Y)")));
    QVERIFY(seen.buttons.contains(QStringLiteral("いいえ(&N)")));
    QCOMPARE(seen.defaultButton, defaultButton);
}

void TestMessageBoxes::escapeCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("はい") << "はい" << int(Prompts::IDYES);
    QTest::newRow("いいえ") << "いいえ" << int(Prompts::IDNO);
    QTest::newRow("Esc") << "Esc" << int(Prompts::IDCANCEL);
    QTest::newRow("close box") << "close" << int(Prompts::IDCANCEL);
}

void TestMessageBoxes::escapeCancels()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QStringList shownButtons;
    // The lambda runs while the MessageBox call below is blocked, so shownButtons is filled before
    // it is compared.
    WhenModal<QMessageBox>([how, &shownButtons](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (!button->isHidden())
                shownButtons.append(button->text());
        }
        // The "Esc" and "close" rows expect IDCANCEL even though no Cancel button is ever shown.
        AnswerBox(box, how);
    });
    QCOMPARE(Prompts::MessageBox(QStringLiteral("下書きを復元しますか？"), QStringLiteral("確認"),
                                 Prompts::MB_YESNO | Prompts::MB_ICONQUESTION | Prompts::MB_ESCAPECANCELS),
             result);
    // Two buttons to see, as any question has.
    shownButtons.sort();
    // After sorting, いいえ comes first because い precedes は in code-point order.
    QCOMPARE(shownButtons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
}

void TestMessageBoxes::warning()
{
    SeenBox seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    QCOMPARE(Prompts::MessageBox(QStringLiteral("注意"), QStringLiteral("入力エラー"), Prompts::MB_ICONWARNING),
             int(Prompts::IDOK));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.caption, QStringLiteral("入力エラー"));
    // A warning with no button flags still gets exactly one OK button.
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
}

void TestMessageBoxes::plainMessage()
{
    SeenBox seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    Prompts::ShowMessage(QStringLiteral("レジストリに書き込めませんでした。"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // The default caption must equal the application title, and that title is checked as the name
    // plus the version from Version.h.
    QCOMPARE(seen.caption, Application::ApplicationTitle());
    QCOMPARE(seen.caption, QStringLiteral("ノテリア Ver ") + QLatin1StringView(Noteria::kVersion));
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
}

void TestMessageBoxes::exceptionReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // Each row pairs a thrown message with the text the report shows: a period is added after a
    // letter or "。", but not after "." or "!", and an empty message stays empty.
    QTest::newRow("letter gets a period") << "'x' は整数ではありません"
                                          << "'x' は整数ではありません.";
    QTest::newRow("Japanese full stop too") << "保存できません。"
                                            << "保存できません。.";
    QTest::newRow("period stays single") << "Failed."
                                         << "Failed.";
    QTest::newRow("sorts before the period") << "Failed!"
                                             << "Failed!";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMessageBoxes::exceptionReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    SeenBox seen;
    answerNextBox(&seen, QStringLiteral("OK"));
    bool after = false;
    // Guarded catches the NoteriaError and shows the report; the throw skips the assignment, so
    // after stays false.
    Guard::Guarded([&] {
        throw NoteriaError(message);
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(seen.text, shown);
    // Reports from Guarded use the critical icon and the application title, unlike ShowMessage,
    // which has no icon.
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.caption, Application::ApplicationTitle());
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
