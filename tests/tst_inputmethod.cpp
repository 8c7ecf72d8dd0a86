// Text composed through an input method, on the real window: the events an
// input method sends (pre-edit, commit, a cancelled composition) are sent to
// the memo as QInputMethodEvents, between clicks on the real buttons.
#include "about/HelpUnit.h"
#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/UnknownRow.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <optional>

namespace {

// The word used for both the pre-edit and the commit, so either one reaching the About memo would
// show up as a change in its text.
const QString kWord = QStringLiteral("あい");

/// A pre-edit as an input method shows it: the text underlined, the caret after it.
void SendPreedit(QWidget *widget, const QString &text)
{
    // An empty text gets no attributes and so is an empty pre-edit, which ends the composition
    // with nothing committed. A "preedit " step cancels a composition this way. Otherwise the
    // Cursor attribute puts a visible caret (length 1) at text.size(), just after the composed
    // text.
    QList<QInputMethodEvent::Attribute> attributes;
    if (!text.isEmpty())
        attributes.append({QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()});
    QInputMethodEvent event(text, attributes);
    QCoreApplication::sendEvent(widget, &event);
}

void SendCommit(QWidget *widget, const QString &text)
{
    // A default event carries an empty pre-edit, so setting only the commit string both ends any
    // shown composition and hands the text over for insertion.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

bool ImEnabled(QWidget *widget)
{
    // Asks the widget through the same query event an input method uses. The answer comes from the
    // widget's inputMethodQuery, not only from its WA_InputMethodEnabled attribute.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

class TestInputMethod : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void composition_data();
    void composition();
    void aboutMemoTakesNoComposedText();
    void numberFieldsAskForDigits();

private:
    // Each row gets a fresh window and folder from init(). Rows use the fixture's folder, prompter
    // and form, and cleanup() tears them down.
    BoardWindowFixture m_board;
};

void TestInputMethod::init()
{
    // A fixed clock reading, so every row starts from the same moment.
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
}

void TestInputMethod::cleanup()
{
    m_board.tearDown();
}

void TestInputMethod::composition_data()
{
    // Steps: "preedit TEXT" and "commit TEXT" come from the input method;
    // "return" is the key; "edit", "save", "discard", "delete", "close" click
    // the buttons or close the window; questions are answered No.
    QTest::addColumn<std::optional<QByteArray>>("note");
    // Columns: note is board.txt before the window opens (no value means no file), and memo is the
    // memo text after the steps. file is board.txt afterwards (no value means it must not exist),
    // and editMode is the mode the form ends in. boxes holds the message texts the prompter
    // recorded, in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<std::optional<QByteArray>>("file");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QStringList>("boxes");

    const std::optional<QByteArray> note = QByteArray("メモ");
    const std::optional<QByteArray> none;
    const QString deleteQuestion = QStringLiteral("掲示板メッセージを全て削除してよろしいですか？");
    const QString closeQuestion = QStringLiteral("編集作業中ですが、強制終了しますか？（変更内容は破棄されます）");
    const QString emptyWarning = QStringLiteral(
        "何も入力がない場合は、保存できません。\n"
        "内容を全部削除したい場合は、「掲示板を削除」ボタンを使用して下さい。");

    QTest::newRow("commit in display mode")
        << note << QStringList{"commit あい"} << "メモ" << note << false << QStringList{};
    // Return in display mode switches to edit mode. The pre-edit pending at that moment does not
    // end up in the note.
    QTest::newRow("pre-edit in display mode, then Return")
        << note << QStringList{"preedit あい", "return"} << "メモ" << note << true << QStringList{};
    // A composition still open when Save is clicked is taken into the text and written to the
    // file.
    QTest::newRow("pre-edit, then save") << none << QStringList{"edit", "preedit あい", "save"} << "あい"
                                         << std::optional(QByteArray("あい")) << false << QStringList{};
    // After the save the memo is back in display mode, so a commit arriving late adds no second
    // copy.
    QTest::newRow("pre-edit, save, then a late commit")
        << none << QStringList{"edit", "preedit あい", "save", "commit あい"} << "あい"
        << std::optional(QByteArray("あい")) << false << QStringList{};
    // Edit mode starts with the caret at the beginning, so the composed text lands in front of the
    // existing note.
    QTest::newRow("pre-edit before the note, then save")
        << note << QStringList{"edit", "preedit あい", "save"} << "あいメモ" << std::optional(QByteArray("あいメモ"))
        << false << QStringList{};
    // Discard drops the pending composition, and the late commit is ignored. The file keeps its
    // old contents.
    QTest::newRow("pre-edit, discard, then a late commit")
        << note << QStringList{"edit", "preedit あい", "discard", "commit あい"} << "メモ" << note << false
        << QStringList{};
    QTest::newRow("pre-edit, discard without a note, then a late commit")
        << none << QStringList{"edit", "preedit あい", "discard", "commit あい"} << "" << none << false
        << QStringList{};
    // The question is answered No, so the form stays in edit mode with the composed text taken
    // into the memo. The file is unchanged because nothing was saved.
    QTest::newRow("pre-edit, then the delete question") << note << QStringList{"edit", "preedit あい", "delete"}
                                                        << "あいメモ" << note << true << QStringList{deleteQuestion};
    // "preedit " parses to an empty pre-edit and cancels the composition, so the memo shows only
    // the note when the question comes.
    QTest::newRow("pre-edit cancelled, then the delete question")
        << note << QStringList{"edit", "preedit あい", "preedit ", "delete"} << "メモ" << note << true
        << QStringList{deleteQuestion};
    QTest::newRow("pre-edit cancelled, then the close question")
        << note << QStringList{"edit", "preedit あい", "preedit ", "close"} << "メモ" << note << true
        << QStringList{closeQuestion};
    // With no note and the composition cancelled, the memo is empty. Save therefore only warns and
    // leaves edit mode on and no file written.
    QTest::newRow("pre-edit cancelled, then the empty-note warning")
        << none << QStringList{"edit", "preedit あい", "preedit ", "save"} << "" << none << true
        << QStringList{emptyWarning};
    QTest::newRow("pre-edit, then the close question") << note << QStringList{"edit", "preedit あい", "close"}
                                                       << "あいメモ" << note << true << QStringList{closeQuestion};
}

void TestInputMethod::composition()
{
    QFETCH(std::optional<QByteArray>, note);
    QFETCH(QStringList, steps);
    QFETCH(QString, memo);
    QFETCH(std::optional<QByteArray>, file);
    QFETCH(bool, editMode);
    QFETCH(QStringList, boxes);

    // Written before the window is shown, so the form loads it when it opens.
    if (note)
        m_board.folder->writeFile(QStringLiteral("board.txt"), *note);
    TMainForm &form = m_board.showFocused();
    BoardMemo *memo_ = form.MainMemo;

    for (const QString &step : steps) {
        // The verb is the text before the first space and the rest is its argument. For example,
        // "commit あい" gives "commit" and "あい", and "preedit " gives "preedit" and "".
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString text = step.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("preedit"))
            SendPreedit(memo_, text);
        else if (verb == QLatin1String("commit"))
            SendCommit(memo_, text);
        else if (verb == QLatin1String("return"))
            QTest::keyClick(memo_, Qt::Key_Return);
        else if (verb == QLatin1String("edit"))
            QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        else if (verb == QLatin1String("save"))
            QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
        else if (verb == QLatin1String("discard"))
            QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        else if (verb == QLatin1String("delete")) {
            // The answer is queued before the click because the question is asked during the
            // click. No keeps the note and keeps edit mode.
            m_board.prompter->answer(Prompts::IDNO);
            QTest::mouseClick(form.TrashBtn, Qt::LeftButton);
        } else if (verb == QLatin1String("close")) {
            m_board.prompter->answer(Prompts::IDNO);
            // Closing in edit mode asks whether to quit. Answering No leaves the window open in
            // edit mode, which is why these rows expect editMode true.
            form.close();
        } else
            QFAIL(UnknownRow("step", step).constData());
    }

    QCOMPARE(form.isEditMode(), editMode);
    QCOMPARE(memo_->toPlainText(), memo);
    // Nothing composed is left showing over the memo.
    QCOMPARE(memo_->textCursor().block().layout()->preeditAreaText(), QString());
    const QString boardPath = m_board.folder->filePath(QStringLiteral("board.txt"));
    // The file's existence must match the column: no value means board.txt must not exist at all.
    QCOMPARE(QFile::exists(boardPath), file.has_value());
    if (file)
        QCOMPARE(m_board.folder->readFile(QStringLiteral("board.txt")), *file);
    QCOMPARE(m_board.prompter->texts(), boxes);
    // The query answer and the widget attribute must both follow the mode: on in edit mode, off in
    // display mode.
    QCOMPARE(ImEnabled(memo_), editMode);
    QCOMPARE(memo_->testAttribute(Qt::WA_InputMethodEnabled), editMode);
}

void TestInputMethod::aboutMemoTakesNoComposedText()
{
    m_board.show();
    // Parented to the main form, which must already be shown.
    THelpForm help(m_board.form.get());
    help.show();
    const QString before = help.Memo1->toPlainText();
    help.Memo1->setFocus();
    SendPreedit(help.Memo1, kWord);
    SendCommit(help.Memo1, kWord);
    // Neither the pre-edit nor the commit may change the About text. Afterwards no composition may
    // be showing, and the memo must report its input method as off.
    QCOMPARE(help.Memo1->toPlainText(), before);
    QCOMPARE(help.Memo1->textCursor().block().layout()->preeditAreaText(), QString());
    QVERIFY(!ImEnabled(help.Memo1));
    QVERIFY(!help.Memo1->testAttribute(Qt::WA_InputMethodEnabled));
}

void TestInputMethod::numberFieldsAskForDigits()
{
    m_board.show();
    TSetForm dialog(m_board.form.get());
    // Each of these fields must carry ImhDigitsOnly twice over: in its own hints, and in its
    // answer to the ImHints query that an input method reads.
    for (QLineEdit *edit : {dialog.EditMin, dialog.EditSec, dialog.EditShort, dialog.EditWidth, dialog.EditHeight}) {
        QVERIFY2(edit->inputMethodHints().testFlag(Qt::ImhDigitsOnly), qPrintable(edit->objectName()));
        QInputMethodQueryEvent query(Qt::ImHints);
        QCoreApplication::sendEvent(edit, &query);
        // The hints come back in the query as an int and are turned back into flags before the
        // test.
        QVERIFY(Qt::InputMethodHints(query.value(Qt::ImHints).toInt()).testFlag(Qt::ImhDigitsOnly));
    }
}

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
