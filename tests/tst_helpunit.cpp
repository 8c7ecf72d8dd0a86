/*
 * Tests the about dialog THelpForm against its designed layout, fonts, pictures, memo text and
 * keyboard and mouse behaviour. Each test builds a fresh form owned by a plain widget that init
 * shows and cleanup destroys. Data-driven tests pair a _data function that fills rows with a test
 * that fetches one row per run. Tests that need the dialog running pass their steps as a lambda to
 * ExecWhile and compare its returned result with the QDialog codes or kLeftOpen. One test restarts
 * the executable as a child under a chosen locale, and main routes that child through RunChild to
 * LatinFacesChild.
 */
#include "Version.h"
#include "about/HelpUnit.h"
#include "platform/Fonts.h"
#include "support/ChildProcess.h"
#include "support/ModalDialogs.h"
#include "support/Screenshot.h"
#include "support/UnknownRow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

/// The child process of latinLabelsKeepArialMetrics: under the locale it was
/// started with, the face each Latin label is drawn in, as "<face>|<fixed>".
QByteArray LatinFacesChild()
{
    // A hidden owner is enough, because QFontInfo resolves the face a font matches without the
    // form being shown.
    QWidget owner;
    THelpForm form(&owner);
    QStringList faces;
    for (QLabel *label : {form.Label2, form.Label3}) {
        const QFontInfo shown(label->font());
        // Each entry reads "face|fixed" or "face|proportional", for example "Name|proportional"
        // for a proportional face called Name.
        faces << shown.family() + (shown.fixedPitch() ? QStringLiteral("|fixed") : QStringLiteral("|proportional"));
    }
    // Lines are joined with a newline and encoded as UTF-8, matching the fromUtf8 decoding in
    // latinLabelsKeepArialMetrics.
    return faces.join(QLatin1Char('\n')).toUtf8();
}

// Maps the child's first argument to its job; "latin faces" is the only one known. value(0) gives
// an empty string for an empty list, so no arguments, like an unknown one, produce an empty reply.
QByteArray RunChild(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("latin faces"))
        return LatinFacesChild();
    return {};
}

// Key events and focus checks that follow only reach the dialog once QApplication reports it as
// the active window.
void ActivateAndWait(QWidget &window)
{
    window.activateWindow();
    // Not qWaitForWindowActive: a dialog counts as active as soon as its owner
    // is, before the activation (and with it the focus) has arrived.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// Two ideographic spaces (U+3000): the indent that every address line of the memo must start with,
// and that no other line may start with.
const QString kIndent = QStringLiteral("\u3000\u3000");

} // namespace

// Qt Test runs each private slot in declaration order, calling init before and cleanup after every
// one.
class TestHelpUnit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void componentsAreWhereDesigned_data();
    void componentsAreWhereDesigned();
    void membersAreTheNamedComponents();
    void componentsLieInCreationOrder();
    void dialogFrame();
    void dialogFontIsTakenByTheComponents();
    void labelsShowTheirTextInTheirFont_data();
    void labelsShowTheirTextInTheirFont();
    void latinLabelsKeepArialMetrics_data();
    void latinLabelsKeepArialMetrics();
    void copyrightNoticeIsOneLineBesideTheLogo();
    void picturesAreLoaded_data();
    void picturesAreLoaded();

    void memoHasFourSections_data();
    void memoHasFourSections();
    void memoSeparatesSectionsWithOneEmptyLine();
    void memoIndentsTheAddressLines();
    void memoCannotBeEdited();
    void memoTextCanBeSelectedAndCopied();
    void memoSelectsWithTheMouse();
    void memoWrapsAndScrollsVertically();

    void buttonIsTheDefaultButton();
    void buttonHasTheFocusWhenShown();
    void tabMovesBetweenButtonAndMemo();
    void clickingButtonAccepts();
    void enterOnButtonAccepts_data();
    void enterOnButtonAccepts();
    void enterInMemoKeepsTheDialogOpen();
    void escapeDoesNotClose_data();
    void escapeDoesNotClose();
    void closeBoxRejects();
    void centredOnTheScreenNotOnTheOwner();

    void screenshot();

private:
    // Each test's form is a stack object destroyed when the test function returns, so it is
    // already gone when cleanup deletes this owner.
    std::unique_ptr<QWidget> m_owner;
};

void TestHelpUnit::initTestCase()
{
    // As the program does at start: the Windows face maps to an installed Gothic.
    Fonts::InstallFontSubstitutions();
}

void TestHelpUnit::init()
{
    // Stands in for the board window, the dialog's owner; placed away from the
    // screen's centre so that centring on it would show.
    m_owner = std::make_unique<QWidget>();
    // At (20,30) with size 515x220, the owner's centre differs from the screen's, which
    // centredOnTheScreenNotOnTheOwner relies on.
    m_owner->setGeometry(20, 30, 515, 220);
    m_owner->show();
    // A QVERIFY in init fails the current test before its body runs if the owner is never exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void TestHelpUnit::cleanup()
{
    m_owner.reset();
}

void TestHelpUnit::componentsAreWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry"); // empty size: sized to its text

    // Rows give position and size in the form's coordinates; the 0x0 sizes of the three labels
    // make the test compare against sizeHint instead.
    QTest::newRow("Image1") << "Image1" << QByteArray("QLabel") << QRect(344, 8, 80, 70);
    QTest::newRow("Image2") << "Image2" << QByteArray("QLabel") << QRect(16, 24, 36, 35);
    QTest::newRow("Label1") << "Label1" << QByteArray("QLabel") << QRect(72, 8, 0, 0);
    QTest::newRow("Label2") << "Label2" << QByteArray("QLabel") << QRect(160, 40, 0, 0);
    QTest::newRow("Label3") << "Label3" << QByteArray("QLabel") << QRect(88, 64, 0, 0);
    QTest::newRow("Memo1") << "Memo1" << QByteArray("QPlainTextEdit") << QRect(8, 88, 425, 150);
    QTest::newRow("Button1") << "Button1" << QByteArray("QPushButton") << QRect(184, 243, 75, 25);
}

void TestHelpUnit::componentsAreWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);

    THelpForm form(m_owner.get());
    // findChild searches recursively, so the parentWidget check below is what requires each
    // component to be a direct child of the form.
    auto *component = form.findChild<QWidget *>(name);
    QVERIFY(component);
    // On failure, the message names the class that was actually found.
    QVERIFY2(component->inherits(kind), component->metaObject()->className());
    QCOMPARE(component->parentWidget(), &form);
    QCOMPARE(component->pos(), geometry.topLeft());
    // QSize(0,0).isEmpty() is true, so Label1 to Label3 take this branch; Memo1's 425x150 is not
    // empty and is compared exactly.
    if (geometry.size().isEmpty())
        QCOMPARE(component->size(), component->sizeHint());
    else
        QCOMPARE(component->size(), geometry.size());
}

void TestHelpUnit::membersAreTheNamedComponents()
{
    THelpForm form(m_owner.get());
    // Each public member must be the very widget carrying that object name, so code that uses the
    // members and code that looks widgets up by name see the same objects.
    QCOMPARE(form.Image1, form.findChild<QLabel *>(QStringLiteral("Image1")));
    QCOMPARE(form.Image2, form.findChild<QLabel *>(QStringLiteral("Image2")));
    QCOMPARE(form.Label1, form.findChild<QLabel *>(QStringLiteral("Label1")));
    QCOMPARE(form.Label2, form.findChild<QLabel *>(QStringLiteral("Label2")));
    QCOMPARE(form.Label3, form.findChild<QLabel *>(QStringLiteral("Label3")));
    QCOMPARE(form.Memo1, form.findChild<QPlainTextEdit *>(QStringLiteral("Memo1")));
    QCOMPARE(form.Button1, form.findChild<QPushButton *>(QStringLiteral("Button1")));
}

void TestHelpUnit::componentsLieInCreationOrder()
{
    // Later siblings are drawn above earlier ones: the labels over the pictures.
    THelpForm form(m_owner.get());
    QStringList names;
    // With FindDirectChildrenOnly, findChildren lists children in the order they were added, which
    // is also their stacking order among siblings.
    for (const QWidget *child : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        names << child->objectName();
    QCOMPARE(names, (QStringList{"Image1", "Image2", "Label1", "Label2", "Label3", "Memo1", "Button1"}));
}

void TestHelpUnit::dialogFrame()
{
    THelpForm form(m_owner.get());
    QCOMPARE(form.windowTitle(), QStringLiteral("バージョン情報 - ノテリア"));
    // Equal minimum and maximum sizes fix the dialog at 442x270; the size is checked again after
    // the dialog is shown.
    QCOMPARE(form.minimumSize(), QSize(442, 270));
    QCOMPARE(form.maximumSize(), QSize(442, 270));
    QVERIFY(form.isWindow());
    QCOMPARE(form.parentWidget(), m_owner.get());

    const Qt::WindowFlags flags = form.windowFlags();
    // WindowType_Mask separates the window type from the hint bits, so the Dialog type is tested
    // apart from the title and close hints.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // Together with the fixed-size hint, the absence of minimize, maximize and context-help
    // buttons leaves only the title and close box on the frame.
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The fixed size must hold after the window has been exposed, not only before it is shown.
    QCOMPARE(form.size(), QSize(442, 270));
}

void TestHelpUnit::dialogFontIsTakenByTheComponents()
{
    THelpForm form(m_owner.get());
    // pixelSize() returns -1 for a font sized in points, so 12 here also shows that the font was
    // sized in pixels.
    QCOMPARE(form.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(form.font().pixelSize(), 12);
    // The casts give the initializer list a single element type, QWidget*, so the range-for can
    // take both the memo and the button.
    for (QWidget *component : {static_cast<QWidget *>(form.Memo1), static_cast<QWidget *>(form.Button1)}) {
        QCOMPARE(component->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(component->font().pixelSize(), 12);
    }
}

void TestHelpUnit::labelsShowTheirTextInTheirFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // null: the text is the maker's notice, checked elsewhere
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("colour");

    // Colours are compared exactly with each label's WindowText palette role; the title, for
    // example, must be pure yellow, 0xFFFF00.
    QTest::newRow("title") << "Label1" << QStringLiteral("ノテリア") << QStringLiteral("ＭＳ Ｐゴシック") << 27
                           << QColor(0xFF, 0xFF, 0x00);
    // The expected text is built from Noteria::kVersion, so this row follows version changes
    // without edits.
    QTest::newRow("version") << "Label2" << QStringLiteral("Ver ") + QLatin1StringView(Noteria::kVersion)
                             << QStringLiteral("Arial") << 19 << QColor(0x00, 0x80, 0x00);
    QTest::newRow("copyright") << "Label3" << QString() << QStringLiteral("Arial") << 12 << QColor(0x00, 0x00, 0xFF);
}

void TestHelpUnit::labelsShowTheirTextInTheirFont()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QColor, colour);

    THelpForm form(m_owner.get());
    auto *label = form.findChild<QLabel *>(name);
    QVERIFY(label);
    if (!text.isNull())
        QCOMPARE(label->text(), text);
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    // No background of its own: the dialog's grey shows through.
    QVERIFY(!label->autoFillBackground());
    // Labels take their size hint, so their geometry follows any change of text or font.
    QCOMPARE(label->size(), label->sizeHint());
}

void TestHelpUnit::latinLabelsKeepArialMetrics_data()
{
    QTest::addColumn<QByteArray>("locale");
    // C.UTF-8 is the baseline row to compare the Japanese row against.
    QTest::newRow("C") << QByteArray("C.UTF-8");
    // Where fontconfig, left alone, prefers a Japanese face for a missing one.
    QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8");
}

void TestHelpUnit::latinLabelsKeepArialMetrics()
{
    QFETCH(QByteArray, locale);
    // The font matching follows the locale the process starts with: a child of its own.
    const QByteArray previous = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    // The reply is what the child returns from RunChild for "latin faces"; 30000 is the time limit
    // whose expiry outcome.timedOut reports.
    const ChildOutcome outcome = RunTestChild({QStringLiteral("latin faces")}, 30000);
    qputenv("LC_ALL", previous);
    QVERIFY(!outcome.timedOut);
    // If the child ended abnormally, the failure message shows its signal number.
    QVERIFY2(outcome.exited && outcome.exitCode == 0, qPrintable(QString::number(outcome.signal)));
    // The version ("Ver" and the number) and the copyright notice: Arial's metric twin, proportional.
    QCOMPARE(QString::fromUtf8(outcome.reply),
             QStringLiteral("Liberation Sans|proportional\nLiberation Sans|proportional"));
}

void TestHelpUnit::copyrightNoticeIsOneLineBesideTheLogo()
{
    THelpForm form(m_owner.get());
    const QString notice = form.Label3->text();
    QVERIFY(notice.startsWith(QStringLiteral("Copyright")));
    QVERIFY(notice.contains(QStringLiteral("mivaro")));
    // A notice with no newline and no word wrap stays on one line, so its label's size-hint width
    // covers the whole text.
    QVERIFY(!notice.contains(QLatin1Char('\n')));
    QVERIFY(!form.Label3->wordWrap());
    // Label3 starts at x 88 and the logo at x 344 on rows that overlap, so a longer notice or a
    // larger font would make the size-hinted label reach into the logo.
    QVERIFY2(!form.Label3->geometry().intersects(form.Image1->geometry()), "the notice runs into the logo");
    QVERIFY(!form.Label3->geometry().intersects(form.Memo1->geometry()));
}

void TestHelpUnit::picturesAreLoaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("logo") << "Image1" << QSize(80, 70);
    QTest::newRow("signboard") << "Image2" << QSize(36, 35);
}

void TestHelpUnit::picturesAreLoaded()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    THelpForm form(m_owner.get());
    auto *picture = form.findChild<QLabel *>(name);
    QVERIFY(picture);
    const QPixmap pixmap = picture->pixmap();
    QVERIFY(!pixmap.isNull());
    // The pixmap's device-independent size must equal the designed size at the form's own pixel
    // ratio; at a ratio of 2, 80x70 means 160x140 device pixels.
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size));
    QCOMPARE(pixmap.devicePixelRatio(), form.devicePixelRatioF());
    QCOMPARE(picture->size(), size);

    // Something is drawn, on a transparent ground.
    const QImage image = pixmap.toImage();
    // The top-left pixel must be fully transparent so that the dialog's background shows around
    // the picture.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    bool drawn = false;
    // The scan stops at the first fully opaque pixel, so a picture made only of translucent pixels
    // fails.
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y).alpha() == 255;
    QVERIFY(drawn);
}

void TestHelpUnit::memoHasFourSections_data()
{
    QTest::addColumn<int>("line"); // counted from 1
    QTest::addColumn<QString>("heading");

    QTest::newRow("copyright") << 1 << QStringLiteral("◆著作権の所在◆");
    QTest::newRow("disclaimer") << 4 << QStringLiteral("◆免責◆");
    QTest::newRow("contact") << 8 << QStringLiteral("◆連絡先・サポート◆");
    QTest::newRow("feedback") << 19 << QStringLiteral("◆ご意見募集◆");
}

void TestHelpUnit::memoHasFourSections()
{
    QFETCH(int, line);
    QFETCH(QString, heading);

    THelpForm form(m_owner.get());
    const QStringList lines = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    // The split and the document's block count are checked separately, and both must be 21 for the
    // heading line numbers to hold.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(form.Memo1->document()->blockCount(), 21);
    QCOMPARE(lines.at(line - 1), heading);
    // Every heading is followed by its text.
    QVERIFY(!lines.at(line).isEmpty());
}

void TestHelpUnit::memoSeparatesSectionsWithOneEmptyLine()
{
    THelpForm form(m_owner.get());
    const QStringList lines = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    QList<int> empty;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).trimmed().isEmpty())
            empty << i + 1;
    QCOMPARE(empty, (QList<int>{3, 7, 18}));
}

void TestHelpUnit::memoIndentsTheAddressLines()
{
    THelpForm form(m_owner.get());
    const QStringList lines = form.Memo1->toPlainText().split(QLatin1Char('\n'));
    int addresses = 0;
    for (const QString &line : lines) {
        const bool address = line.contains(QLatin1Char('@')) || line.contains(QStringLiteral("://"));
        // An address line must start with kIndent and any other line must not; the failure message
        // shows the offending line.
        QVERIFY2(address == line.startsWith(kIndent), qPrintable(line));
        // A third ideographic space would still pass startsWith(kIndent), so it is rejected
        // separately here.
        QVERIFY2(!line.startsWith(kIndent + QChar(0x3000)), qPrintable(line));
        addresses += address ? 1 : 0;
    }
    // Three addresses in all: the two marked mail lines and one https line, each checked below.
    QCOMPARE(addresses, 3);

    // QStringList::filter keeps the lines that contain mark, compared case-sensitively by default.
    const auto marked = [&lines](const QString &mark) { return lines.filter(mark); };
    QCOMPARE(marked(QStringLiteral("（正規）")).size(), 1);
    QVERIFY(marked(QStringLiteral("（正規）")).constFirst().contains(QLatin1Char('@')));
    QCOMPARE(marked(QStringLiteral("（転送）")).size(), 1);
    QVERIFY(marked(QStringLiteral("（転送）")).constFirst().contains(QLatin1Char('@')));
    QCOMPARE(lines.filter(QStringLiteral("https://")).size(), 1);
}

void TestHelpUnit::memoCannotBeEdited()
{
    THelpForm form(m_owner.get());
    form.show();
    ActivateAndWait(form);
    const QString before = form.Memo1->toPlainText();
    QVERIFY(form.Memo1->isReadOnly());

    form.Memo1->setFocus();
    // Typing, deleting, Enter, cut and paste are all tried; Ctrl+A runs before Ctrl+X so that a
    // cut, if it worked, would remove the whole text.
    QTest::keyClicks(form.Memo1, QStringLiteral("abc"));
    QTest::keyClick(form.Memo1, Qt::Key_Backspace);
    QTest::keyClick(form.Memo1, Qt::Key_Delete);
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    QTest::keyClick(form.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.Memo1, Qt::Key_X, Qt::ControlModifier);
    // The clipboard is given text so that the paste attempt has something it could insert.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(form.Memo1, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(form.Memo1->toPlainText(), before);
}

void TestHelpUnit::memoTextCanBeSelectedAndCopied()
{
    THelpForm form(m_owner.get());
    form.show();
    ActivateAndWait(form);
    form.Memo1->setFocus();

    // Keyboard selection: Shift+End from the start takes the first line.
    QTest::keyClick(form.Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(form.Memo1->textCursor().selectedText(), QStringLiteral("◆著作権の所在◆"));

    // With the clipboard cleared first, a matching clipboard afterwards can only come from the
    // Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(form.Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), form.Memo1->toPlainText());
}

void TestHelpUnit::memoSelectsWithTheMouse()
{
    THelpForm form(m_owner.get());
    form.show();
    ActivateAndWait(form);
    QWidget *viewport = form.Memo1->viewport();
    // cursorRect of a cursor at the document start is in viewport coordinates, and its centre lies
    // on the first line.
    const QRect firstLine = form.Memo1->cursorRect(QTextCursor(form.Memo1->document()));
    const QPoint from = firstLine.center();
    const QPoint to = from + QPoint(60, 0);

    // The events go to the viewport, the widget inside the scroll area that handles mouse input.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

    const QString selected = form.Memo1->textCursor().selectedText();
    QVERIFY(!selected.isEmpty());
    QVERIFY(QStringLiteral("◆著作権の所在◆").startsWith(selected));
}

void TestHelpUnit::memoWrapsAndScrollsVertically()
{
    THelpForm form(m_owner.get());
    form.show();
    ActivateAndWait(form);
    QPlainTextEdit *memo = form.Memo1;

    QVERIFY(memo->verticalScrollBar()->isVisible());
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    // Long lines wrap at the memo's width instead of running off to the right.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    const QTextBlock disclaimer = memo->document()->findBlockByNumber(4);
    // QTRY_VERIFY retries until the block's layout is ready, in case it is done only after
    // showing.
    QTRY_VERIFY(disclaimer.layout()->lineCount() > 1);
    // The viewport is painted in the palette's Base role.
    QCOMPARE(memo->palette().color(memo->viewport()->backgroundRole()), memo->palette().color(QPalette::Base));

    // More text than fits: the user can scroll down to the last line.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    QTextCursor last(memo->document()->lastBlock());
    // Before scrolling, the last block lies outside the visible viewport; Ctrl+End must then
    // scroll it into view.
    QVERIFY(!memo->viewport()->rect().contains(memo->cursorRect(last)));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(memo->verticalScrollBar()->value() > 0);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect(last)));
}

void TestHelpUnit::buttonIsTheDefaultButton()
{
    THelpForm form(m_owner.get());
    QCOMPARE(form.Button1->text(), QStringLiteral("閉じる"));
    // isDefault makes the button the dialog's default, and autoDefault lets it become the default
    // whenever it has focus.
    QVERIFY(form.Button1->isDefault());
    QVERIFY(form.Button1->autoDefault());
}

void TestHelpUnit::buttonHasTheFocusWhenShown()
{
    THelpForm form(m_owner.get());
    QWidget *focused = nullptr;
    QWidget *modal = nullptr;
    // The lambda records the modal widget and the focus widget during ExecWhile; they are compared
    // only after it returns.
    ExecWhile(form, [&] {
        ActivateAndWait(form);
        modal = QApplication::activeModalWidget();
        focused = QApplication::focusWidget();
    });
    QCOMPARE(modal, &form);
    QCOMPARE(focused, form.Button1);
}

void TestHelpUnit::tabMovesBetweenButtonAndMemo()
{
    THelpForm form(m_owner.get());
    form.show();
    ActivateAndWait(form);
    QCOMPARE(QApplication::focusWidget(), form.Button1);

    // Focus must cycle between only the button and the memo in both directions, so the labels must
    // not take focus.
    QTest::keyClick(form.Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Memo1);
    QTest::keyClick(form.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QTest::keyClick(form.Button1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.Memo1);
    QTest::keyClick(form.Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
}

void TestHelpUnit::clickingButtonAccepts()
{
    THelpForm form(m_owner.get());
    // A left click on the button must end with the result Accepted and leave the form hidden.
    const int result = ExecWhile(form, [&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

void TestHelpUnit::enterOnButtonAccepts_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    // Keypad Enter arrives as Key_Enter with KeypadModifier, a different key from Return; both
    // must activate the focused button.
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestHelpUnit::enterOnButtonAccepts()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    THelpForm form(m_owner.get());
    const int result = ExecWhile(form, [&] {
        ActivateAndWait(form);
        // Checking that the button holds focus first ensures that the key below reaches it.
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(form.Button1, key, modifiers);
    });
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestHelpUnit::enterInMemoKeepsTheDialogOpen()
{
    THelpForm form(m_owner.get());
    const QString before = form.Memo1->toPlainText();
    const int result = ExecWhile(form, [&] {
        ActivateAndWait(form);
        form.Memo1->setFocus();
        // Both Enter keys go to the memo; neither may close the dialog or change the read-only
        // text.
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QTest::keyClick(form.Memo1, Qt::Key_Enter, Qt::KeypadModifier);
    });
    // kLeftOpen is the same result escapeDoesNotClose expects when the keys did not close the
    // dialog.
    QCOMPARE(result, kLeftOpen);
    QCOMPARE(form.Memo1->toPlainText(), before);
}

void TestHelpUnit::escapeDoesNotClose_data()
{
    QTest::addColumn<QString>("focused");

    QTest::newRow("on the button") << "Button1";
    QTest::newRow("in the memo") << "Memo1";
}

void TestHelpUnit::escapeDoesNotClose()
{
    QFETCH(QString, focused);

    THelpForm form(m_owner.get());
    const int result = ExecWhile(form, [&] {
        ActivateAndWait(form);
        auto *target = form.findChild<QWidget *>(focused);
        // For an unknown row name, the test fails with the message UnknownRow builds instead of
        // dereferencing a null pointer.
        if (!target)
            QFAIL(UnknownRow("focused", focused).constData());
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        // processEvents lets any close queued by the Escape key run before visibility is checked.
        QCoreApplication::processEvents();
        QVERIFY(form.isVisible());
    });
    QCOMPARE(result, kLeftOpen);
}

void TestHelpUnit::closeBoxRejects()
{
    THelpForm form(m_owner.get());
    // close() returns true when the close goes through; closing the dialog this way must give
    // Rejected.
    const int result = ExecWhile(form, [&] { QVERIFY(form.close()); });
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestHelpUnit::centredOnTheScreenNotOnTheOwner()
{
    THelpForm form(m_owner.get());
    QRect frame;
    ExecWhile(form, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        frame = form.frameGeometry();
    });
    const QRect screen = m_owner->screen()->geometry();
    // A dialog larger than the screen keeps its top-left corner on it.
    const QPoint centred(screen.x() + std::max(0, (screen.width() - frame.width()) / 2),
                         screen.y() + std::max(0, (screen.height() - frame.height()) / 2));
    // The expected corner is the screen origin plus half the free space, using the frame size; for
    // example, a 1920x1080 screen at (0,0) with a 450x300 frame gives (735, 390).
    QCOMPARE(frame.topLeft(), centred);
    // This inequality holds only because init placed the owner away from the screen's centre.
    QVERIFY(frame.center() != m_owner->frameGeometry().center());
}

void TestHelpUnit::screenshot()
{
    // Without screenshots wanted, the test is skipped, so ordinary runs save no pictures.
    if (!ScreenshotsWanted())
        QSKIP("pictures only: cmake --build --preset debug --target screenshots");
    THelpForm form(m_owner.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SaveScreenshot(&form, QStringLiteral("about-dialog"));
}

int main(int argc, char *argv[])
{
    // TestMainWithChildren receives RunChild, the dispatcher for child jobs such as "latin faces",
    // together with the test class and the application type.
    return TestMainWithChildren<TestHelpUnit, QApplication>(argc, argv, RunChild);
}
#include "tst_helpunit.moc"
