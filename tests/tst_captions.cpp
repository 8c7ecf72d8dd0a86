// Every caption of the board window (display and edit mode), the settings
// dialog (each page) and the about box fits the box the window's design gives
// it: measured with the font the widget draws in, against the room its style
// leaves for the caption (the speed buttons draw themselves: the room is the
// whole button). Registered once more at two device pixels per pixel.
#include "about/HelpUnit.h"
#include "board/MainUnit.h"
#include "settings/SetUnit.h"
#include "support/BoardWindowFixture.h"
#include "support/TabTextRoom.h"
#include "support/UnknownRow.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The spacing SpeedButton and Qt's push-button label put between glyph and caption.
constexpr int kGlyphSpacing = 4;

// Captions that do not fit their box today, in IPAPGothic, the face that
// stands in for the design's ＭＳ Ｐゴシック where scripts/deps.sh set the machine up.
constexpr char kOverflowFace[] = "IPAPGothic";
// The labels are as high as their font's pixel size, as designed; the face's
// line (ascent and descent) is one pixel more, its glyphs' ink fits.
constexpr char kLineTallerThanLabel[] = "label as high as its font: the line is 1 px taller, the ink fits";
// As above, and the ink of one glyph too is 1 px taller than the label.
constexpr char kInkTallerThanLabel[] = "label as high as its font: line and ink 1 px taller than the label";
// "1999年06月12日土曜日" needs 133 px beside the indicator, the item leaves 131.
constexpr char kRadioTooNarrow[] = "the first date format is 2 px wider than the radio button leaves";

/// One caption: the scene that shows it, and the widget by object name;
/// "Group:2" is the third radio button of a group, "Tabs#1" the second tab.
struct Caption
{
    const char *scene;
    const char *widget;
    const char *overflow; // why it does not fit in kOverflowFace today; nullptr when it does
};

const Caption kCaptions[] = {
    {"board, display mode", "SetBtn", nullptr},
    {"board, display mode", "EditBtn", nullptr},
    {"board, display mode", "ExitBtn", nullptr},
    {"board, display mode", "HelpBtn", nullptr},
    {"board, display mode", "DiaryBtn", nullptr},
    {"board, display mode", "PanelNoFile", nullptr},
    {"board, edit mode", "InsertDateBtn", nullptr},
    {"board, edit mode", "InsertTimeBtn", nullptr},
    {"board, edit mode", "SaveBtn", nullptr},
    {"board, edit mode", "CancelBtn", nullptr},
    {"board, edit mode", "TrashBtn", nullptr},
    {"settings dialog", "PageControl1#0", nullptr},
    {"settings dialog", "PageControl1#1", nullptr},
    {"settings dialog", "PageControl1#2", nullptr},
    {"settings dialog", "BitBtn1", nullptr},
    {"settings dialog", "BitBtn2", nullptr},
    {"settings, auto-close page", "GroupBox1", nullptr},
    {"settings, auto-close page", "Label1", kLineTallerThanLabel},
    {"settings, auto-close page", "Label2", kLineTallerThanLabel},
    {"settings, auto-close page", "CheckBoxTimer", nullptr},
    {"settings, auto-close page", "GroupBox2", nullptr},
    {"settings, auto-close page", "Label3", kLineTallerThanLabel},
    {"settings, auto-close page", "DefBtnTimer", nullptr},
    {"settings, display page", "BgColorBtn", nullptr},
    {"settings, display page", "CharColorBtn", nullptr},
    {"settings, display page", "CharFontBtn", nullptr},
    {"settings, display page", "DefBtnColor", nullptr},
    {"settings, display page", "GroupBox5", nullptr},
    {"settings, display page", "Label4", kLineTallerThanLabel},
    {"settings, display page", "Label5", kLineTallerThanLabel},
    {"settings, display page", "Label6", kInkTallerThanLabel},
    {"settings, display page", "Label7", kLineTallerThanLabel},
    {"settings, display page", "Label8", kInkTallerThanLabel},
    {"settings, insertion page", "RGDate", nullptr},
    {"settings, insertion page", "RGDate:0", kRadioTooNarrow},
    {"settings, insertion page", "RGDate:1", nullptr},
    {"settings, insertion page", "RGDate:2", nullptr},
    {"settings, insertion page", "RGDate:3", nullptr},
    {"settings, insertion page", "GroupBox3", nullptr},
    {"settings, insertion page", "YearCheck", nullptr},
    {"settings, insertion page", "MonthCheck", nullptr},
    {"settings, insertion page", "WeekCheck", nullptr},
    {"settings, insertion page", "RGTime", nullptr},
    {"settings, insertion page", "RGTime:0", nullptr},
    {"settings, insertion page", "RGTime:1", nullptr},
    {"settings, insertion page", "GroupBox4", nullptr},
    {"settings, insertion page", "SecCheck", nullptr},
    {"settings, insertion page", "DefBtnDate", nullptr},
    {"about box", "Label1", nullptr},
    {"about box", "Label2", nullptr},
    {"about box", "Label3", nullptr},
    {"about box", "Button1", nullptr},
};

// The settings dialog's tabs and buttons show on every page.
const char *const kScenes[] = {"board, display mode",    "board, edit mode",         "settings, auto-close page",
                               "settings, display page", "settings, insertion page", "about box"};

/// The room a widget's caption is drawn in and the size the caption needs there.
struct Fit
{
    QRect room;
    QSize needed;
};

QString Shown(const QString &caption)
{
    QString shown = caption;
    return shown.remove(QLatin1Char('&'));
}

QStyleOptionButton ButtonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    return option;
}

Fit PushButtonFit(const QPushButton *button)
{
    const QStyleOptionButton option = ButtonOption(button);
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    QSize needed = text;
    if (!button->icon().isNull()) {
        needed.rwidth() += button->iconSize().width() + kGlyphSpacing;
        needed.setHeight(qMax(text.height(), button->iconSize().height()));
    }
    return {button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button), needed};
}

/// As SpeedButton paints: glyph, spacing and caption centred across the whole button.
Fit SpeedButtonFit(const QToolButton *button)
{
    const QFontMetrics metrics(button->font());
    const int glyph = button->icon().isNull() ? 0 : button->iconSize().width();
    const int text = metrics.horizontalAdvance(Shown(button->text()));
    const int width = glyph + (glyph && text ? kGlyphSpacing : 0) + text;
    const int height = qMax(metrics.height(), button->icon().isNull() ? 0 : button->iconSize().height());
    return {button->rect(), QSize(width, height)};
}

Fit IndicatorButtonFit(const QAbstractButton *button, QStyle::SubElement contents)
{
    const QStyleOptionButton option = ButtonOption(button);
    return {button->style()->subElementRect(contents, &option, button),
            button->fontMetrics().size(Qt::TextShowMnemonic, button->text())};
}

Fit LabelFit(const QLabel *label)
{
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
    return {room, label->fontMetrics().size(flags, label->text())};
}

/// The title's place as the style lays it out, cut to the box.
Fit GroupBoxFit(const QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    return {label & box->rect(), box->fontMetrics().size(Qt::TextShowMnemonic, box->title())};
}

Fit TabFit(const QTabBar *tabs, int index)
{
    // Across the tab, not past it, and the tab within the bar.
    return {TabTextRoom(tabs, index) & tabs->tabRect(index) & tabs->rect(),
            tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(index))};
}

/// The caption a table row names.
QString CaptionOf(const QWidget *widget, const QString &name)
{
    if (auto *tabs = qobject_cast<const QTabBar *>(widget))
        return tabs->tabText(name.section(u'#', 1).toInt());
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return {};
}

QString Describe(const QWidget *widget)
{
    const QRect box = widget->geometry();
    return u"%1 %2,%3 %4x%5"_s.arg(QString::fromLatin1(widget->metaObject()->className()))
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionFitsItsBox_data();
    void captionFitsItsBox();
    void everyCaptionIsListed_data();
    void everyCaptionIsListed();

private:
    /// Shows `scene` and returns its window.
    QWidget *show(const QString &scene);
    /// The widget of a table row's name in `window`.
    QWidget *find(QWidget *window, const QString &name) const;
    /// The captions `window` shows, by table name.
    QStringList captionsShown(QWidget *window) const;

    BoardWindowFixture m_board;
    std::unique_ptr<TSetForm> m_settings;
    std::unique_ptr<THelpForm> m_about;
};

void TestCaptions::init()
{
    m_board.setUp(QDateTime(QDate(2026, 12, 14), QTime(8, 0)), BoardWindowFixture::JapaneseRegionalSettings);
}

void TestCaptions::cleanup()
{
    m_about.reset();
    m_settings.reset();
    m_board.tearDown();
}

QWidget *TestCaptions::show(const QString &scene)
{
    // No note, so that the board shows that it has none; a companion, so that
    // every button of the display bar shows.
    m_board.installCompanion();
    TMainForm &form = m_board.showExposed();
    if (scene == u"board, display mode")
        return &form;
    if (scene == u"board, edit mode") {
        QTest::mouseClick(form.EditBtn, Qt::LeftButton);
        return &form;
    }
    if (scene == u"about box") {
        m_about = std::make_unique<THelpForm>(&form);
        m_about->show();
        if (!QTest::qWaitForWindowExposed(m_about.get()))
            QTest::qFail("the about box was not shown", __FILE__, __LINE__);
        return m_about.get();
    }
    const int page = scene == u"settings dialog" || scene == u"settings, auto-close page" ? 0
        : scene == u"settings, display page"                                              ? 1
        : scene == u"settings, insertion page"                                            ? 2
                                                                                          : -1;
    if (page < 0)
        return nullptr;
    m_settings = std::make_unique<TSetForm>(&form);
    m_settings->PageControl1->setCurrentIndex(page);
    m_settings->show();
    if (!QTest::qWaitForWindowExposed(m_settings.get()))
        QTest::qFail("the settings dialog was not shown", __FILE__, __LINE__);
    return m_settings.get();
}

QWidget *TestCaptions::find(QWidget *window, const QString &name) const
{
    if (name.contains(u'#')) {
        auto *pages = window->findChild<QTabWidget *>(name.section(u'#', 0, 0));
        return pages ? pages->tabBar() : nullptr;
    }
    if (name.contains(u':')) {
        auto *group = window->findChild<QWidget *>(name.section(u':', 0, 0));
        if (!group)
            return nullptr;
        return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).value(name.section(u':', 1).toInt());
    }
    return window->findChild<QWidget *>(name);
}

QStringList TestCaptions::captionsShown(QWidget *window) const
{
    QStringList names;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                names << tabs->parentWidget()->objectName() + u'#' + QString::number(i);
        } else if (qobject_cast<QRadioButton *>(widget)) {
            const auto items = widget->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
            names << widget->parentWidget()->objectName() + u':' + QString::number(items.indexOf(widget));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
            names << widget->objectName();
        } else if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            names << widget->objectName();
        } else if (auto *box = qobject_cast<QGroupBox *>(widget); box && !box->title().isEmpty()) {
            names << widget->objectName();
        }
    }
    names.sort();
    return names;
}

void TestCaptions::captionFitsItsBox_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("overflow");
    for (const Caption &caption : kCaptions) {
        QTest::addRow("%s: %s", caption.scene, caption.widget)
            << QString::fromLatin1(caption.scene) << QString::fromLatin1(caption.widget)
            << QString::fromLatin1(caption.overflow);
    }
}

void TestCaptions::captionFitsItsBox()
{
    QFETCH(QString, scene);
    QFETCH(QString, widget);
    QFETCH(QString, overflow);
    QWidget *window = show(scene);
    if (!window)
        QFAIL(UnknownRow("scene", scene).constData());
    QWidget *shown = find(window, widget);
    if (!shown)
        QFAIL(UnknownRow("widget", widget).constData());
    QVERIFY2(shown->isVisibleTo(window), qPrintable(widget + u" is not shown"_s));

    Fit fit;
    if (auto *tabs = qobject_cast<QTabBar *>(shown))
        fit = TabFit(tabs, widget.section(u'#', 1).toInt());
    else if (auto *speed = qobject_cast<QToolButton *>(shown))
        fit = SpeedButtonFit(speed);
    else if (auto *push = qobject_cast<QPushButton *>(shown))
        fit = PushButtonFit(push);
    else if (auto *check = qobject_cast<QCheckBox *>(shown))
        fit = IndicatorButtonFit(check, QStyle::SE_CheckBoxContents);
    else if (auto *radio = qobject_cast<QRadioButton *>(shown))
        fit = IndicatorButtonFit(radio, QStyle::SE_RadioButtonContents);
    else if (auto *label = qobject_cast<QLabel *>(shown))
        fit = LabelFit(label);
    else if (auto *box = qobject_cast<QGroupBox *>(shown))
        fit = GroupBoxFit(box);
    else
        QFAIL(UnknownRow("widget", widget + u" ("_s + QString::fromLatin1(shown->metaObject()->className()) + u')')
                  .constData());

    // The ink, for the record: where the caption's line is cut, whether any glyph is.
    const QRect ink = QFontMetrics(shown->font()).tightBoundingRect(Shown(CaptionOf(shown, widget)));
    const QString measured = u"%1, face %2 %3 px: caption %4x%5 (ink %6x%7) in room %8x%9"_s.arg(Describe(shown))
                                 .arg(QRawFont::fromFont(shown->font()).familyName())
                                 .arg(QFontInfo(shown->font()).pixelSize())
                                 .arg(fit.needed.width())
                                 .arg(fit.needed.height())
                                 .arg(ink.width())
                                 .arg(ink.height())
                                 .arg(fit.room.width())
                                 .arg(fit.room.height());
    qInfo("%s", qPrintable(measured));
    const bool overflowFace =
        QRawFont::fromFont(shown->font()).familyName().compare(QLatin1String(kOverflowFace), Qt::CaseInsensitive) == 0;
    if (!overflow.isEmpty() && overflowFace)
        QEXPECT_FAIL("", qPrintable(overflow), Continue);
    QVERIFY2(fit.needed.width() <= fit.room.width() && fit.needed.height() <= fit.room.height(), qPrintable(measured));
    // The box itself lies wholly within its parent, so nothing of it is cut off there.
    QVERIFY2(shown->parentWidget()->rect().contains(shown->geometry()),
             qPrintable(Describe(shown) + u" outside its parent "_s + Describe(shown->parentWidget())));
}

void TestCaptions::everyCaptionIsListed_data()
{
    QTest::addColumn<QString>("scene");
    for (const char *scene : kScenes)
        QTest::newRow(scene) << QString::fromLatin1(scene);
}

// A caption added to a window later is measured too: the table above names
// every captioned widget that each scene shows.
void TestCaptions::everyCaptionIsListed()
{
    QFETCH(QString, scene);
    QWidget *window = show(scene);
    if (!window)
        QFAIL(UnknownRow("scene", scene).constData());
    QStringList listed;
    for (const Caption &caption : kCaptions) {
        const bool onEveryPage = scene.startsWith(u"settings, ") && caption.scene == "settings dialog"_L1;
        if (scene == QLatin1String(caption.scene) || onEveryPage)
            listed << QString::fromLatin1(caption.widget);
    }
    listed.sort();
    QCOMPARE(captionsShown(window), listed);
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
