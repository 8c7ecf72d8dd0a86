/*
 * Checks IntText's three conversions of text to int: TryStrToInt reports success and writes the
 * value, StrToIntDef falls back to a given default, and StrToInt throws NoteriaError. Accepted
 * text may have leading blanks or tabs, an optional sign, and decimal digits or hex after $, x, X,
 * 0x or 0X. Eight hex digits map onto int's 32-bit pattern. Anything after the digits, a value
 * outside int, a lone sign or prefix, full-width digits or a leading line feed fails all three the
 * same way.
 */
#include "platform/IntText.h"
#include "platform/NoteriaError.h"

#include <QTest>

#include <climits>

class TestIntText : public QObject
{
    Q_OBJECT

private slots:
    void acceptsIntegerText_data();
    void acceptsIntegerText();
    void rejectsOtherText_data();
    void rejectsOtherText();
    void strictConversionNamesTheText();
};

void TestIntText::acceptsIntegerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("decimal") << QStringLiteral("515") << 515;
    QTest::newRow("plus sign") << QStringLiteral("+5") << 5;
    QTest::newRow("minus sign") << QStringLiteral("-42") << -42;
    QTest::newRow("leading zeros") << QStringLiteral("000123") << 123;
    QTest::newRow("leading blank") << QStringLiteral(" 12") << 12;
    QTest::newRow("leading blanks and tab") << QStringLiteral("  \t-7") << -7;
    QTest::newRow("largest") << QStringLiteral("2147483647") << INT_MAX;
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << INT_MIN;
    QTest::newRow("dollar hex") << QStringLiteral("$1F") << 31;
    QTest::newRow("dollar hex lower case") << QStringLiteral("$ff") << 255;
    QTest::newRow("x hex") << QStringLiteral("x1F") << 31;
    QTest::newRow("X hex") << QStringLiteral("X10") << 16;
    QTest::newRow("0x hex") << QStringLiteral("0x1f") << 31;
    QTest::newRow("0X hex") << QStringLiteral("0XAb") << 171;
    QTest::newRow("negative hex") << QStringLiteral("-$10") << -16;
    QTest::newRow("signed 0x hex") << QStringLiteral("+0x10") << 16;
    // Hex takes the 32-bit pattern as is: $FFFFFFFF gives -1 and $80000000 gives INT_MIN, while
    // decimal 2147483648 is rejected.
    QTest::newRow("eight hex digits all set") << QStringLiteral("$FFFFFFFF") << -1;
    QTest::newRow("eight hex digits sign bit") << QStringLiteral("$80000000") << INT_MIN;
    QTest::newRow("largest hex") << QStringLiteral("$7FFFFFFF") << INT_MAX;
    QTest::newRow("system colour") << QStringLiteral("$8000000F") << int(0x8000000Fu);
    QTest::newRow("blank before hex") << QStringLiteral(" $A") << 10;
}

void TestIntText::acceptsIntegerText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    int value = 0;
    QVERIFY(IntText::TryStrToInt(text, value));
    QCOMPARE(value, expected);
    QCOMPARE(IntText::StrToInt(text), expected);
    // No expected value is 99, so a wrongly returned default would show.
    QCOMPARE(IntText::StrToIntDef(text, 99), expected);
}

void TestIntText::rejectsOtherText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("lone minus") << QStringLiteral("-");
    QTest::newRow("lone plus") << QStringLiteral("+");
    QTest::newRow("trailing blank") << QStringLiteral("12 ");
    QTest::newRow("trailing junk") << QStringLiteral("12a");
    QTest::newRow("decimal point") << QStringLiteral("1.5");
    QTest::newRow("blank after sign") << QStringLiteral("- 5");
    QTest::newRow("two signs") << QStringLiteral("--5");
    QTest::newRow("one past largest") << QStringLiteral("2147483648");
    QTest::newRow("one past smallest") << QStringLiteral("-2147483649");
    QTest::newRow("far too large") << QStringLiteral("99999999999999999999");
    QTest::newRow("lone 0x") << QStringLiteral("0x");
    QTest::newRow("lone dollar") << QStringLiteral("$");
    QTest::newRow("lone x") << QStringLiteral("x");
    QTest::newRow("nine hex digits") << QStringLiteral("$100000000");
    QTest::newRow("hex junk") << QStringLiteral("$1G");
    QTest::newRow("hex trailing blank") << QStringLiteral("$1F ");
    QTest::newRow("sign after prefix") << QStringLiteral("$-1");
    QTest::newRow("hex digits without prefix") << QStringLiteral("1F");
    QTest::newRow("full-width digits") << QStringLiteral("１２");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("leading line feed") << QStringLiteral("\n5");
}

void TestIntText::rejectsOtherText()
{
    QFETCH(QString, text);

    int value = 77;
    QVERIFY(!IntText::TryStrToInt(text, value));
    // Two different defaults show the given default comes back as passed, not a fixed fallback.
    QCOMPARE(IntText::StrToIntDef(text, 30), 30);
    QCOMPARE(IntText::StrToIntDef(text, -1), -1);
    QVERIFY_THROWS_EXCEPTION(NoteriaError, IntText::StrToInt(text));
}

void TestIntText::strictConversionNamesTheText()
{
    try {
        IntText::StrToInt(QStringLiteral("12x"));
        QFAIL("no exception");
    } catch (const NoteriaError &error) {
        // The message quotes the whole rejected text in single quotes.
        QCOMPARE(error.message(), QStringLiteral("'12x' は整数ではありません"));
    }
}

QTEST_GUILESS_MAIN(TestIntText)
#include "tst_inttext.moc"
