// The settings dialog's component tree, placed as designed for 96 pixels per inch.
#include "settings/SetUnit.h"

#include "platform/Fonts.h"
#include "settings/FontPicker.h"
#include "settings/PageControl.h"
#include "settings/PreviewPanel.h"
#include "settings/RadioGroup.h"
#include "settings/TypingLimit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

/// Names a new component and puts it at its place in its parent.
template <typename Component>
Component *placed(Component *component, const char *name, int left, int top, int width, int height)
{
    // Object names follow the design's component names. The geometry is in pixels relative to the
    // parent, and since no layout is installed, these rectangles are where the widgets stay.
    component->setObjectName(QString::fromLatin1(name));
    component->setGeometry(left, top, width, height);
    return component;
}

QLineEdit *newEdit(QWidget *parent, const char *name, int left, int top, int width, int typingLimit)
{
    // Every edit is 20 pixels high. The limit is the number of characters passed to TypingLimit: 1
    // for minutes, 2 for seconds and 4 for the size fields.
    auto *edit = placed(new QLineEdit(parent), name, left, top, width, 20);
    TypingLimit::SetTypingLimit(edit, typingLimit);
    edit->setInputMethodHints(Qt::ImhDigitsOnly); // every edit of the dialog takes a number
    return edit;
}

QPushButton *newButton(const QString &caption, QWidget *parent, const char *name, int left, int top, int width)
{
    auto *button = placed(new QPushButton(caption, parent), name, left, top, width, 25);
    button->setAutoDefault(true); // Enter presses the button that has the focus
    return button;
}

QWidget *newPage(QTabWidget *pages, const char *name, const QString &caption)
{
    // The page is created without a parent; addTab reparents it into the tab widget, which then
    // owns it.
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

} // namespace

void TSetForm::createComponents()
{
    // Within one parent, creation order is the tab order, and where two controls
    // overlap the later one lies above.
    createButtonPanel();
    // The button panel is made first, so OK and Cancel come before the pages in the tab order. The
    // pages take the 212 pixels above the 36-pixel panel, which adds up to the dialog's fixed
    // height of 248.
    PageControl1 = placed(new PageControl(this), "PageControl1", 0, 0, 392, 212);
    createAutoClosePage();
    createDisplayPage();
    createInsertionPage();
    // Pages are added in order, so index 0 is the auto-close page; it is made current explicitly
    // so that a new dialog opens on it.
    PageControl1->setCurrentIndex(0);
    createPickDialogs();
}

void TSetForm::createButtonPanel()
{
    PanelBtn = placed(new QWidget(this), "PanelBtn", 0, 212, 392, 36);
    BitBtn1 = newButton(u"OK"_s, PanelBtn, "BitBtn1", 120, 6, 75);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, BitBtn1));
    // OK is the default as well as auto-default, so Enter presses OK whenever the focus is not on
    // another auto-default button.
    BitBtn1->setDefault(true);
    BitBtn2 = newButton(u"Cancel"_s, PanelBtn, "BitBtn2", 200, 6, 75);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, BitBtn2));
}

void TSetForm::createAutoClosePage()
{
    TabSheet1 = newPage(PageControl1, "TabSheet1", u"自動終了設定"_s);

    GroupBox1 = placed(new QGroupBox(u"メッセージがある場合の自動終了までの時間"_s, TabSheet1), "GroupBox1", 8, 8, 369,
                       57);
    Label1 = placed(new QLabel(u"分"_s, GroupBox1), "Label1", 96, 32, 12, 12);
    Label2 = placed(new QLabel(u"秒"_s, GroupBox1), "Label2", 152, 32, 12, 12);
    // The check box is made before the edits, so within the group the tab order runs from it to
    // the minutes and then the seconds, even though it sits to their right.
    CheckBoxTimer = placed(new QCheckBox(u"自動終了しない。(&T)"_s, GroupBox1), "CheckBoxTimer", 216, 32, 125, 17);
    // Minutes take one digit and seconds two; EditMinChange then corrects the values the limit
    // still lets through, such as 60 to 99 seconds.
    EditMin = newEdit(GroupBox1, "EditMin", 64, 24, 30, 1);
    EditSec = newEdit(GroupBox1, "EditSec", 120, 24, 30, 2);
    Label1->setBuddy(EditMin);
    Label2->setBuddy(EditSec);
    EditMin->setAccessibleName(u"メッセージがある場合の自動終了までの時間 分"_s);
    EditSec->setAccessibleName(u"メッセージがある場合の自動終了までの時間 秒"_s);

    GroupBox2 = placed(new QGroupBox(u"メッセージがない場合の自動終了までの時間"_s, TabSheet1), "GroupBox2", 8, 72, 369,
                       57);
    Label3 = placed(new QLabel(u"秒"_s, GroupBox2), "Label3", 152, 32, 12, 12);
    EditShort = newEdit(GroupBox2, "EditShort", 120, 24, 30, 2);
    Label3->setBuddy(EditShort);
    EditShort->setAccessibleName(u"メッセージがない場合の自動終了までの時間 秒"_s);

    // The three default buttons share the spot at 248,144 on their pages, and each resets only the
    // controls of its own page.
    DefBtnTimer = newButton(u"デフォルトに戻す(&D)"_s, TabSheet1, "DefBtnTimer", 248, 144, 125);
}

void TSetForm::createDisplayPage()
{
    TabSheet2 = newPage(PageControl1, "TabSheet2", u"掲示板表示色／ウインドウサイズ"_s);

    // The preview's caption mixes Japanese and Latin text, the two scripts the font picker's
    // families are chosen for.
    PanelPrewiew = placed(new PreviewPanel(u"表示プレビュー Prewiew"_s, TabSheet2), "PanelPrewiew", 8, 8, 241, 81);
    PanelPrewiew->setFont(Fonts::DesignFont(21));
    PanelPrewiew->setAccessibleName(PanelPrewiew->caption());
    BgColorBtn = newButton(u"背景色の変更(&B)"_s, TabSheet2, "BgColorBtn", 256, 8, 120);
    CharColorBtn = newButton(u"文字色の変更(&C)"_s, TabSheet2, "CharColorBtn", 256, 32, 120);
    DefBtnColor = newButton(u"デフォルトに戻す(&D)"_s, TabSheet2, "DefBtnColor", 248, 144, 125);
    // The font button is created after the default button, so the tab order runs background
    // colour, text colour, defaults, then font, not top to bottom.
    CharFontBtn = newButton(u"フォント変更(&F)"_s, TabSheet2, "CharFontBtn", 256, 64, 120);

    GroupBox5 = placed(new QGroupBox(u"ウインドウサイズ(&S)"_s, TabSheet2), "GroupBox5", 8, 96, 227, 81);
    Label4 = placed(new QLabel(u"×"_s, GroupBox5), "Label4", 94, 28, 12, 12);
    Label5 = placed(new QLabel(u"※ウインドウサイズの変更は、ウインドウの"_s, GroupBox5), "Label5", 3, 51, 214, 12);
    Label6 = placed(new QLabel(u"枠をマウスでドラッグすることでも可能です。"_s, GroupBox5), "Label6", 3, 64, 221, 12);
    Label7 = placed(new QLabel(u"横"_s, GroupBox5), "Label7", 37, 24, 11, 11);
    // The 横 and 縦 labels take an 11-point design font, where the dialog uses 12, to fit their
    // 11-pixel boxes.
    Label7->setFont(Fonts::DesignFont(11));
    Label8 = placed(new QLabel(u"縦"_s, GroupBox5), "Label8", 110, 24, 11, 11);
    Label8->setFont(Fonts::DesignFont(11));
    // Four characters allow sizes up to 9999. A value that is not a number is corrected while
    // typing, and one below the main window's minimum is corrected when the focus leaves the
    // field.
    EditWidth = newEdit(GroupBox5, "EditWidth", 48, 24, 40, 4);
    EditHeight = newEdit(GroupBox5, "EditHeight", 120, 24, 40, 4);
    Label7->setBuddy(EditWidth);
    Label8->setBuddy(EditHeight);
    EditWidth->setAccessibleName(u"ウインドウサイズ 横"_s);
    EditHeight->setAccessibleName(u"ウインドウサイズ 縦"_s);
}

void TSetForm::createInsertionPage()
{
    TabSheet3 = newPage(PageControl1, "TabSheet3", u"日付・時刻挿入設定"_s);

    // The item index, 0 to 3, is stored as DateStyle 1 to 4 by BitBtn1Click; FormShow maps any
    // other stored style to the first item.
    RGDate = placed(new RadioGroup(u"日付形式(&A)"_s,
                                   {u"1999年06月12日土曜日"_s, u"1999年06月12日（土）"_s, u"1999/06/12.土曜日"_s,
                                    u"1999/06/12.（土）"_s},
                                   TabSheet3),
                    "RGDate", 16, 8, 161, 89);

    // The tab order (weekday, year, month) is not the top-to-bottom order.
    GroupBox3 = placed(new QGroupBox(u"日付限定"_s, TabSheet3), "GroupBox3", 16, 104, 161, 73);
    WeekCheck = placed(new QCheckBox(u"曜日を除外する(&W)"_s, GroupBox3), "WeekCheck", 8, 48, 140, 17);
    YearCheck = placed(new QCheckBox(u"年を除外する(&Y)"_s, GroupBox3), "YearCheck", 8, 16, 140, 17);
    MonthCheck = placed(new QCheckBox(u"月を除外する(&M)"_s, GroupBox3), "MonthCheck", 8, 32, 140, 17);

    RGTime = placed(new RadioGroup(u"時刻形式(&T)"_s, {u"18時27分54秒"_s, u"18:27:54"_s}, TabSheet3), "RGTime", 200, 8,
                    161, 65);

    GroupBox4 = placed(new QGroupBox(u"時刻限定"_s, TabSheet3), "GroupBox4", 200, 80, 161, 41);
    SecCheck = placed(new QCheckBox(u"秒を除外する(&S)"_s, GroupBox4), "SecCheck", 8, 16, 140, 17);

    DefBtnDate = newButton(u"デフォルトに戻す(&D)"_s, TabSheet3, "DefBtnDate", 248, 144, 125);
}

void TSetForm::createPickDialogs()
{
    // Qt's own dialogs, not the desktop's: they run modally with exec() the same
    // way everywhere.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(u"ColorDialog1"_s);
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    // Both pick dialogs are children of the settings dialog, so they are created once and reused
    // by every button click.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(u"FontDialog1"_s);
    FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    // The dialog's own widgets take the design font. The current font set below is only a starting
    // selection, which CharFontBtnClick replaces with the preview's face and size before each run.
    FontDialog1->setFont(Fonts::DesignFont(12));
    FontDialog1->setCurrentFont(Fonts::DesignFont(12));
    // Only face and size are taken back, so colour, underline and strike-out are
    // not offered.
    FontPicker::MakeNoteFontPicker(FontDialog1);
}
