#pragma once

#include <QByteArray>
#include <QString>

/// The failure message for a table row whose `column` holds `value`, which no
/// branch of the test knows: QFAIL(UnknownRow("outcome", outcome)).
QByteArray UnknownRow(const char *column, const QString &value);
