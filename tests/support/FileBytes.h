#pragma once

#include <QByteArray>
#include <QString>

/// The whole file at `path`; empty when it cannot be read.
QByteArray ReadWhole(const QString &path);

/// The whole "board.txt" of the current folder; empty when there is none.
QByteArray ReadBoard();

/// The note file `name` of tests/fixtures/boardcodec; a missing one ends the
/// test program, since every row that reads it would fail for that reason.
QByteArray Fixture(const char *name);
