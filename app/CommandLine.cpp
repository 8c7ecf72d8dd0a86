/*
 * Scans the arguments for --help or --version and answers only the first one it finds, on standard
 * output; any other argument is skipped. The help text is assembled at compile time, with the
 * settings file's place built from the organisation and application names.
 */
#include "app/CommandLine.h"

#include "ProgramNames.h"
#include "Version.h"

#include <cstdio>
#include <cstring>

namespace {

// Built by string-literal concatenation, so NOTERIA_ORGANIZATION and NOTERIA_APPLICATION must both
// be string literals.
#define NOTERIA_SETTINGS_PLACE NOTERIA_ORGANIZATION "/" NOTERIA_APPLICATION ".conf"
#define NOTERIA_SETTINGS_JA "$XDG_CONFIG_HOME/" NOTERIA_SETTINGS_PLACE " (既定は ~/.config/" NOTERIA_SETTINGS_PLACE ")"
#define NOTERIA_SETTINGS_EN "$XDG_CONFIG_HOME/" NOTERIA_SETTINGS_PLACE " (default ~/.config/" NOTERIA_SETTINGS_PLACE ")"

// The help text keeps its columns as printed.
// clang-format off
constexpr const char *kHelp =
    "使い方: noteria [--help | --version]\n"
    "カレントディレクトリの board.txt に書いたメッセージ (掲示板) を読み取り専用で表示し、\n"
    "メニューバーのカウントダウンのあと自動的に閉じます。「内容編集」で編集できます。\n"
    "  掲示板:     ./board.txt (起動したときのカレントディレクトリ)\n"
    "  設定:       " NOTERIA_SETTINGS_JA "\n"
    "  --help      この説明を表示して終了します\n"
    "  --version   バージョンを表示して終了します\n"
    "ほかの引数は無視されます。\n"
    "\n"
    "Usage: noteria [--help | --version]\n"
    "Shows the note in board.txt of the current directory read-only and closes\n"
    "itself after a countdown in the menu bar; 内容編集 (edit) changes the note.\n"
    "  note:       ./board.txt (the current directory when started)\n"
    "  settings:   " NOTERIA_SETTINGS_EN "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "Any other argument is ignored.\n";
// clang-format on

} // namespace

bool CommandLine::AnswerCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        // Matching is exact, so "-h" or "--help=x" counts as an unknown argument. The first match
        // ends the scan: "--version --help" prints only the version.
        if (std::strcmp(argv[i], "--help") == 0)
            std::fputs(kHelp, stdout);
        else if (std::strcmp(argv[i], "--version") == 0)
            std::printf("ノテリア %s\n", Noteria::kVersion);
        else
            continue;
        // Flushed so the answer is written out before the caller ends the program.
        std::fflush(stdout);
        return true;
    }
    // Reached when there are no arguments or none of them matched.
    return false;
}
