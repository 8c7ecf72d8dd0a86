/*
 * Formats the failure message with the column, the value and the current data tag, which is empty
 * outside data-driven tests.
 */
#include "support/UnknownRow.h"

#include <QTest>

QByteArray UnknownRow(const char *column, const QString &value)
{
    const char *row = QTest::currentDataTag();
    return QByteArray("no branch of the test knows ") + column + " \"" + value.toUtf8() + "\" (row \""
        + (row ? row : "") + "\")";
}
