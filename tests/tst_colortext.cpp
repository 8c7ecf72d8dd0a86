/*
 * Tests the two-way mapping between colour text and TColor values, and between TColor and QColor.
 * Named colours and system colours round-trip by name, while any other value prints as "$" and
 * eight hex digits. Several text forms are read, and malformed text is refused either by a false
 * return or by a NoteriaError. System colours are drawn from the application palette at the moment
 * of the call.
 */
#include "platform/ColorText.h"
#include "platform/NoteriaError.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

class TestColorText : public QObject
{
    Q_OBJECT

private slots:
    void identifiersRoundTrip_data();
    void identifiersRoundTrip();
    void otherColoursAreHexText_data();
    void otherColoursAreHexText();
    void readsText_data();
    void readsText();
    void refusesText_data();
    void refusesText();
    void refusalNamesTheText();
    void plainColoursDrawAsTheirBytes();
    void systemColoursFollowThePalette_data();
    void systemColoursFollowThePalette();
    void noColourIsInvalid();
    void drawnColourBackToPlainValue();
};

void TestColorText::identifiersRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("value");

    // Plain colours keep red in the low byte and blue in the third, so clRed is 0x000000FF and
    // clBlue 0x00FF0000, the reverse of the usual RGB order.
    const QList<QPair<const char *, uint>> plain{
        {"clBlack", 0x00000000u},  {"clMaroon", 0x00000080u},  {"clGreen", 0x00008000u}, {"clOlive", 0x00008080u},
        {"clNavy", 0x00800000u},   {"clPurple", 0x00800080u},  {"clTeal", 0x00808000u},  {"clGray", 0x00808080u},
        {"clSilver", 0x00C0C0C0u}, {"clRed", 0x000000FFu},     {"clLime", 0x0000FF00u},  {"clYellow", 0x0000FFFFu},
        {"clBlue", 0x00FF0000u},   {"clFuchsia", 0x00FF00FFu}, {"clAqua", 0x00FFFF00u},  {"clWhite", 0x00FFFFFFu},
        {"clNone", 0x1FFFFFFFu}};
    for (const auto &[name, value] : plain)
        QTest::newRow(name) << QString::fromLatin1(name) << value;

    const char *const systemColours[] = {
        "clScrollBar",    "clBackground",     "clActiveCaption", "clInactiveCaption", "clMenu",
        "clWindow",       "clWindowFrame",    "clMenuText",      "clWindowText",      "clCaptionText",
        "clActiveBorder", "clInactiveBorder", "clAppWorkSpace",  "clHighlight",       "clHighlightText",
        "clBtnFace",      "clBtnShadow",      "clGrayText",      "clBtnText",         "clInactiveCaptionText",
        "clBtnHighlight", "cl3DDkShadow",     "cl3DLight",       "clInfoText",        "clInfoBk"};
    // System colours are 0x80000000 plus their place in this list, so clBtnFace (index 15) is
    // 0x8000000F and cl3DDkShadow (index 21) is 0x80000015.
    uint index = 0;
    for (const char *name : systemColours)
        QTest::newRow(name) << QString::fromLatin1(name) << (0x80000000u + index++);
}

// Each row is checked both ways, so a name that parses but prints differently fails.
void TestColorText::identifiersRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(uint, value);

    const TColor color = ColorText::StringToColor(name);
    QCOMPARE(uint(color), value);
    QCOMPARE(ColorText::ColorToString(color), name);
}

void TestColorText::otherColoursAreHexText_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("expected");

    // Values without a name come back as "$" and eight upper-case hex digits, zero-padded, as the
    // "small" row shows.
    QTest::newRow("plain") << 0x00123456u << QStringLiteral("$00123456");
    QTest::newRow("hex letters upper case") << 0x00ABCDEFu << QStringLiteral("$00ABCDEF");
    QTest::newRow("small") << 0x00000001u << QStringLiteral("$00000001");
    // The list above has 25 system colours, indices 0 to 24, so 0x80000019 (index 25) is the first
    // one without a name and prints as hex.
    QTest::newRow("unnamed system colour") << 0x80000019u << QStringLiteral("$80000019");
    QTest::newRow("all bits") << 0xFFFFFFFFu << QStringLiteral("$FFFFFFFF");
}

// Reading the printed text back must give the same value, so hex output is also valid input.
void TestColorText::otherColoursAreHexText()
{
    QFETCH(uint, value);
    QFETCH(QString, expected);

    QCOMPARE(ColorText::ColorToString(TColor(value)), expected);
    QCOMPARE(uint(ColorText::StringToColor(expected)), value);
}

void TestColorText::readsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");

    // Identifiers match without regard to case, as the next two rows also show.
    QTest::newRow("upper case identifier") << QStringLiteral("CLRED") << 0x000000FFu;
    QTest::newRow("lower case identifier") << QStringLiteral("clbtnface") << 0x8000000Fu;
    QTest::newRow("mixed case identifier") << QStringLiteral("Cl3dDkShadow") << 0x80000015u;
    QTest::newRow("system colour as hex") << QStringLiteral("$8000000F") << 0x8000000Fu;
    QTest::newRow("0x hex") << QStringLiteral("0x00FF00") << 0x0000FF00u;
    QTest::newRow("decimal") << QStringLiteral("255") << 0x000000FFu;
    // Decimal text is read as a signed 32-bit value: 0x8000000F is 2147483663, and minus 2^32 that
    // is -2147483633.
    QTest::newRow("negative decimal") << QStringLiteral("-2147483633") << 0x8000000Fu;
}

// StringToColor and TryStringToColor must agree on every accepted text.
void TestColorText::readsText()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);

    QCOMPARE(uint(ColorText::StringToColor(text)), expected);
    TColor color = 0;
    QVERIFY(ColorText::TryStringToColor(text, color));
    QCOMPARE(uint(color), expected);
}

void TestColorText::refusesText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("unknown identifier") << QStringLiteral("clPink");
    QTest::newRow("leading blank") << QStringLiteral(" clRed");
    QTest::newRow("trailing blank") << QStringLiteral("clRed ");
    QTest::newRow("prefix of an identifier") << QStringLiteral("clRe");
    // Only ASCII letters fold: the Kelvin sign must not stand for "k".
    QTest::newRow("kelvin sign") << QStringLiteral("clBlac\u212A");
    // Hex needs a "$" or "0x" prefix; bare digits are not taken as hex.
    QTest::newRow("hex without prefix") << QStringLiteral("FF0000");
    // Nine hex digits do not fit in 32 bits.
    QTest::newRow("nine hex digits") << QStringLiteral("$100000000");
}

void TestColorText::refusesText()
{
    QFETCH(QString, text);

    // The output starts at a value no row could produce, so a failed parse is shown to leave it
    // untouched.
    TColor color = 1234;
    QVERIFY(!ColorText::TryStringToColor(text, color));
    QCOMPARE(color, TColor(1234));
    QVERIFY_THROWS_EXCEPTION(NoteriaError, ColorText::StringToColor(text));
}

void TestColorText::refusalNamesTheText()
{
    try {
        ColorText::StringToColor(QStringLiteral("clPink"));
        QFAIL("no exception");
    } catch (const NoteriaError &error) {
        // The message quotes the refused text in single quotes, so the user sees what was wrong.
        QCOMPARE(error.message(), QStringLiteral("'clPink' は有効な色の値ではありません"));
    }
}

void TestColorText::plainColoursDrawAsTheirBytes()
{
    // 0x00123456 draws with red 0x56, green 0x34 and blue 0x12, the byte order noted at the
    // identifier table.
    QCOMPARE(ColorText::ColorToQColor(TColor(0x00123456)), QColor(0x56, 0x34, 0x12));
    QCOMPARE(ColorText::ColorToQColor(ColorText::StringToColor(QStringLiteral("clRed"))), QColor(255, 0, 0));
    QCOMPARE(ColorText::ColorToQColor(clBlue), QColor(0, 0, 255));
    QCOMPARE(ColorText::ColorToQColor(clYellow), QColor(255, 255, 0));
}

void TestColorText::systemColoursFollowThePalette_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    const int active = QPalette::Active;
    QTest::newRow("clBtnFace") << QStringLiteral("clBtnFace") << active << int(QPalette::Window);
    QTest::newRow("clWindow") << QStringLiteral("clWindow") << active << int(QPalette::Base);
    QTest::newRow("clWindowText") << QStringLiteral("clWindowText") << active << int(QPalette::Text);
    QTest::newRow("clBtnText") << QStringLiteral("clBtnText") << active << int(QPalette::ButtonText);
    QTest::newRow("clHighlight") << QStringLiteral("clHighlight") << active << int(QPalette::Highlight);
    QTest::newRow("clHighlightText") << QStringLiteral("clHighlightText") << active << int(QPalette::HighlightedText);
    QTest::newRow("clBtnShadow") << QStringLiteral("clBtnShadow") << active << int(QPalette::Dark);
    QTest::newRow("clBtnHighlight") << QStringLiteral("clBtnHighlight") << active << int(QPalette::Light);
    QTest::newRow("cl3DDkShadow") << QStringLiteral("cl3DDkShadow") << active << int(QPalette::Shadow);
    QTest::newRow("cl3DLight") << QStringLiteral("cl3DLight") << active << int(QPalette::Midlight);
    QTest::newRow("clInfoText") << QStringLiteral("clInfoText") << active << int(QPalette::ToolTipText);
    QTest::newRow("clInfoBk") << QStringLiteral("clInfoBk") << active << int(QPalette::ToolTipBase);
    // clGrayText is the only row taken from the Disabled group.
    QTest::newRow("clGrayText") << QStringLiteral("clGrayText") << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("clMenu") << QStringLiteral("clMenu") << active << int(QPalette::Window);
    QTest::newRow("clMenuText") << QStringLiteral("clMenuText") << active << int(QPalette::WindowText);
}

void TestColorText::systemColoursFollowThePalette()
{
    QFETCH(QString, name);
    QFETCH(int, group);
    QFETCH(int, role);

    // A palette whose every role has a colour of its own, so a wrong role shows.
    const QPalette saved = QApplication::palette();
    QPalette palette;
    int shade = 10;
    for (int g : {int(QPalette::Active), int(QPalette::Inactive), int(QPalette::Disabled)}) {
        for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
            palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(shade, 255 - shade, 128));
            // Each group and role gets a different shade, so reading the wrong role or group gives
            // a colour that differs from the expected one.
            shade += 3;
        }
    }
    QApplication::setPalette(palette);

    // The colour is drawn while the test palette is set; it is not stored when the colour is
    // parsed.
    const QColor drawn = ColorText::ColorToQColor(ColorText::StringToColor(name));
    const QColor expected = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
    QApplication::setPalette(saved);
    QCOMPARE(drawn, expected);
}

void TestColorText::noColourIsInvalid()
{
    // clNone has no colour to draw, so it maps to an invalid QColor.
    QVERIFY(!ColorText::ColorToQColor(clNone).isValid());
}

void TestColorText::drawnColourBackToPlainValue()
{
    QCOMPARE(ColorText::QColorToColor(QColor(0x56, 0x34, 0x12)), TColor(0x00123456));
    QCOMPARE(ColorText::QColorToColor(QColor(Qt::red)), ColorText::StringToColor(QStringLiteral("clRed")));
    QCOMPARE(ColorText::ColorToString(ColorText::QColorToColor(QColor(0, 0, 128))), QStringLiteral("clNavy"));
    // A colour given in HSV is converted too: hue 120 at full saturation and value is pure green.
    QCOMPARE(ColorText::QColorToColor(QColor::fromHsv(120, 255, 255)), TColor(0x0000FF00));
    // The inverse of noColourIsInvalid: an invalid QColor becomes clNone.
    QCOMPARE(ColorText::QColorToColor(QColor()), clNone);
}

QTEST_MAIN(TestColorText)
#include "tst_colortext.moc"
