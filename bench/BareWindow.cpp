// The yardstick for the program's start-up: the least a Qt Widgets program
// needs to show the same note, a main window with a menu bar and a read-only
// memo that loads board.txt from the current directory, and that closes on Esc.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"), &window, &QMainWindow::close);
    auto *memo = new QPlainTextEdit(&window);
    memo->setReadOnly(true);
    QFile board(QStringLiteral("board.txt"));
    if (board.open(QIODevice::ReadOnly))
        memo->setPlainText(QString::fromUtf8(board.readAll()));
    window.setCentralWidget(memo);
    new QShortcut(QKeySequence(Qt::Key_Escape), &window, &window, &QMainWindow::close);
    window.resize(515, 220);
    window.show();
    return QApplication::exec();
}
