// Times entering edit mode on an 8 MB note, about the largest the window
// accepts, in the real board window: the click on "内容編集(&E)" until the
// window has handled everything it caused.
#include "board/MainUnit.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

/// Message boxes would stop the run; any that comes is counted as a failure.
class QuietPrompter final : public Prompts::Prompter
{
public:
    // Every question is answered No and every text is kept, so the run never blocks; the final
    // check fails if anything was shown.
    int messageBox(const QString &text, const QString &, unsigned) override
    {
        shown.append(text);
        return Prompts::IDNO;
    }
    void showMessage(const QString &text) override { shown.append(text); }
    void showException(const QString &text) override { shown.append(text); }
    QStringList shown;
};

// With seven rounds, the median is rounds[3] once the list is sorted.
constexpr int kRounds = 7;
constexpr qint64 kTargetMs = 300;

} // namespace

class BenchEditMode : public QObject
{
    Q_OBJECT

private slots:
    void enterEditModeOnEightMegabytes();
};

void BenchEditMode::enterEditModeOnEightMegabytes()
{
    // Each run works in a fresh temporary folder. board.txt is written there and the settings
    // directory points inside it, so no real note or settings are touched. The folder is removed
    // when the object is destroyed.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir::setCurrent(folder.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    QuietPrompter prompter;
    Prompts::Prompter::install(&prompter);

    const QByteArray line =
        QStringLiteral("今日は燃えるゴミの日です。八時までに出してください。会議は十時から。\r\n").toUtf8();
    {
        QFile board(QStringLiteral("board.txt"));
        QVERIFY(board.open(QIODevice::WriteOnly));
        // Only whole CRLF lines are written, as long as the total stays at or under 8,000,000
        // bytes.
        for (qint64 written = 0; written + line.size() <= 8 * 1000 * 1000; written += line.size())
            board.write(line);
    }

    TMainForm form;
    QElapsedTimer clock;
    clock.start();
    // The show time runs until the window is exposed, so it includes loading the note.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const qint64 showMs = clock.elapsed();

    QList<qint64> rounds;
    for (int round = 0; round < kRounds; ++round) {
        clock.restart();
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        // Handles the events queued by the click. repaint then paints at once, so the timing
        // includes drawing the editor.
        QCoreApplication::processEvents();
        form.repaint();
        rounds.append(clock.elapsed());
        QVERIFY(form.isEditMode());
        // Cancel returns to read mode, so each round starts from the same state.
        QTest::mouseClick(form.CancelBtn, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!form.isEditMode());
    }
    std::sort(rounds.begin(), rounds.end());
    const qint64 median = rounds[kRounds / 2];
    qInfo(
        "show with an 8 MB note: %lld ms; entering edit mode: median %lld ms of %d (fastest %lld, slowest %lld); "
        "target < %lld ms: %s",
        showMs, median, kRounds, rounds.first(), rounds.last(), kTargetMs, median < kTargetMs ? "met" : "MISSED");
    QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.join(QLatin1Char('\n'))));
    // The prompter is uninstalled before it goes out of scope at the end of this function.
    Prompts::Prompter::install(nullptr);
    form.SetBoardMode(QLatin1Char('M'));
}

QTEST_MAIN(BenchEditMode)
#include "EditModeBench.moc"
