#pragma once

namespace CommandLine {

/// Answers the two arguments the program knows, --help and --version, on
/// standard output; every other argument is ignored. Returns true when one
/// was answered: the program then ends at once, without a window.
bool AnswerCommandLine(int argc, char *argv[]);

} // namespace CommandLine
