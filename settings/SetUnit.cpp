#include "settings/SetUnit.h"

#include "board/BoardMemo.h"
#include "board/MainUnit.h"
#include "platform/ColorText.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"
#include "platform/IntText.h"
#include "platform/Prompter.h"
#include "platform/WindowPlacement.h"
#include "settings/PreviewPanel.h"
#include "settings/RadioGroup.h"
#include "settings/SettingDefaults.h"
#include "settings/TypingLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kInputError = u"入力エラー"_s;
const QString kEnterDigit = u"数値(0～9)を入力して下さい。"_s;
const QString kEnterFiveToFiftyNine = u"数値(5～59)を入力して下さい。"_s;
const QString kEnterNumber = u"数値を入力して下さい。"_s;
const QString kSizeRaisedToMinimum =
    u"ウインドウサイズの指定が、指定可能最小値を下回っています。最小値に自動修正しました。"_s;
const QString kAutoCorrected = u"自動修正"_s;
const QString kAskSizeToo = u"ウインドウサイズもデフォルトに戻しますか？"_s;
const QString kBackToDefaults = u"デフォルトに戻す"_s;

int checkedFlag(const QCheckBox *check)
{
    return check->isChecked() ? 1 : 0;
}

/// A font's size in points; a font sized in pixels counts at 96 pixels per inch.
int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

void setFace(QWidget *widget, const QString &face)
{
    QFont font = widget->font();
    font.setFamily(face);
    widget->setFont(font);
}

void setPointSize(QWidget *widget, int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont font = widget->font();
    font.setPointSize(pointSize);
    widget->setFont(font);
}

} // namespace

TSetForm::TSetForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"SetForm"_s);
    setWindowTitle(u"設定 - ノテリア"_s);
    setFont(Fonts::DesignFont(12));
    setFixedSize(392, 248);
    createComponents();
    connectHandlers();
}

TSetForm::~TSetForm()
{
    // The application reports focus changes while the dialog's widgets are
    // being destroyed; by then the dialog is no longer a TSetForm.
    disconnect(m_focusWatch);
    stopSwallowingPress();
}

void TSetForm::connectHandlers()
{
    const auto guarded = [this](void (TSetForm::*handler)()) {
        return [this, handler] { Guard::Guarded([this, handler] { (this->*handler)(); }); };
    };
    for (QLineEdit *edit : {EditMin, EditSec, EditShort})
        connect(edit, &QLineEdit::textChanged, this, guarded(&TSetForm::EditMinChange));
    for (QLineEdit *edit : {EditWidth, EditHeight})
        connect(edit, &QLineEdit::textChanged, this, guarded(&TSetForm::EditWidthChange));
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && (old == EditWidth || old == EditHeight))
            sizeFieldLeft(now);
    });

    connect(DefBtnTimer, &QPushButton::clicked, this, guarded(&TSetForm::DefBtnTimerClick));
    connect(BgColorBtn, &QPushButton::clicked, this, guarded(&TSetForm::BgColorBtnClick));
    connect(CharColorBtn, &QPushButton::clicked, this, guarded(&TSetForm::CharColorBtnClick));
    connect(DefBtnColor, &QPushButton::clicked, this, guarded(&TSetForm::DefBtnColorClick));
    connect(CharFontBtn, &QPushButton::clicked, this, guarded(&TSetForm::CharFontBtnClick));
    connect(DefBtnDate, &QPushButton::clicked, this, guarded(&TSetForm::DefBtnDateClick));

    // OK ends the dialog with OK once its handler has run, even if the handler failed.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        Guard::Guarded([this] { BitBtn1Click(); });
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetForm::showEvent(QShowEvent *event)
{
    // A show from the window system (a restore) is not the dialog being opened.
    if (!event->spontaneous()) {
        Guard::Guarded([this] { FormShow(); });
        WindowPlacement::CentreDialog(this);
        BitBtn1->setFocus();
    }
    QDialog::showEvent(event);
}

void TSetForm::FormShow()
{
    TypingLimit::SetEditText(EditMin, QString::number(MainForm->CloseLongTimeM));
    TypingLimit::SetEditText(EditSec, QString::number(MainForm->CloseLongTimeS));
    TypingLimit::SetEditText(EditShort, QString::number(MainForm->CloseShortTime));

    CheckBoxTimer->setChecked(!MainForm->SystemSet.startsWith(u'T'));

    PanelPrewiew->setColor(MainForm->MainMemo->color());
    PanelPrewiew->setFontColor(MainForm->MainMemo->fontColor());
    const QFont memoFont = MainForm->MainMemo->font();
    setFace(PanelPrewiew, memoFont.family());
    setPointSize(PanelPrewiew, pointSizeOf(memoFont));

    const QSize outer = MainForm->outerSize();
    TypingLimit::SetEditText(EditWidth, QString::number(outer.width()));
    TypingLimit::SetEditText(EditHeight, QString::number(outer.height()));
    m_shownWidth = EditWidth->text();
    m_shownHeight = EditHeight->text();

    const int dateStyle = MainForm->DateStyle;
    RGDate->setItemIndex(dateStyle >= 2 && dateStyle <= 4 ? dateStyle - 1 : 0);
    RGTime->setItemIndex(MainForm->TimeStyle == 2 ? 1 : 0);

    YearCheck->setChecked(MainForm->dl1 != 0);
    MonthCheck->setChecked(MainForm->dl2 != 0);
    WeekCheck->setChecked(MainForm->dl3 != 0);
    SecCheck->setChecked(MainForm->tl2 != 0);
}

void TSetForm::BitBtn1Click()
{
    using SettingDefaults::Number;
    MainForm->CloseLongTimeM = quint16(IntText::StrToIntDef(EditMin->text(), Number(&Settings::CloseLongTimeM)));
    MainForm->CloseLongTimeS = quint16(IntText::StrToIntDef(EditSec->text(), Number(&Settings::CloseLongTimeS)));
    MainForm->CloseShortTime = quint16(
        std::max(IntText::StrToIntDef(EditShort->text(), Number(&Settings::CloseShortTime)), 5));

    // Only the first character is the timer's flag; whatever follows stays.
    const QChar timerFlag = CheckBoxTimer->isChecked() ? u'F' : u'T';
    if (MainForm->SystemSet.isEmpty())
        MainForm->SystemSet = timerFlag;
    else
        MainForm->SystemSet[0] = timerFlag;

    MainForm->BackColor = ColorText::ColorToString(PanelPrewiew->color());
    MainForm->FontColor = ColorText::ColorToString(PanelPrewiew->fontColor());
    MainForm->FontName = PanelPrewiew->font().family();
    MainForm->FontSize = QString::number(pointSizeOf(PanelPrewiew->font()));

    // Copied as they stand: the sizes are checked while they are edited and
    // left. A size cut down to fit this screen is not the user's choice: the
    // stored one stays unless the fields were changed.
    const bool sizeUntouched = EditWidth->text() == m_shownWidth && EditHeight->text() == m_shownHeight;
    if (!(sizeUntouched && MainForm->showsStoredSizeCut())) {
        MainForm->WindowWidth = EditWidth->text();
        MainForm->WindowHeight = EditHeight->text();
    }

    MainForm->DateStyle = RGDate->itemIndex() + 1;
    MainForm->TimeStyle = RGTime->itemIndex() + 1;
    MainForm->dl1 = checkedFlag(YearCheck);
    MainForm->dl2 = checkedFlag(MonthCheck);
    MainForm->dl3 = checkedFlag(WeekCheck);
    MainForm->tl2 = checkedFlag(SecCheck);
    MainForm->tl1 = 0;
}

void TSetForm::EditMinChange()
{
    // Every correction below changes a field's text, and so runs this check again
    // at once, nested; each run keeps its own record of corrections.
    bool corrected = false;

    if (!EditMin->text().isEmpty() && IntText::StrToIntDef(EditMin->text(), -1) < 0) {
        TypingLimit::SetEditText(EditMin, u"0"_s);
        Prompts::MessageBox(kEnterDigit, kInputError, Prompts::MB_ICONWARNING);
    }

    if (!EditSec->text().isEmpty()) {
        const int seconds = IntText::StrToInt(EditSec->text());
        if (seconds >= 60) {
            TypingLimit::SetEditText(EditSec, u"59"_s);
            corrected = true;
        } else if (seconds < 0) {
            // A countdown cannot run a negative number of seconds.
            TypingLimit::SetEditText(EditSec, u"0"_s);
            corrected = true;
        }
    }

    if (!EditShort->text().isEmpty()) {
        const int shortTime = IntText::StrToInt(EditShort->text());
        if (shortTime >= 60) {
            TypingLimit::SetEditText(EditShort, u"59"_s);
            corrected = true;
        } else if (IntText::StrToIntDef(EditShort->text(), -1) <= 4 && EditShort->text().size() > 1) {
            // A single digit below 5 may be the start of a longer number; OK raises it.
            TypingLimit::SetEditText(EditShort, u"5"_s);
            corrected = true;
        }
    }

    if (corrected)
        Prompts::MessageBox(kEnterFiveToFiftyNine, kInputError, Prompts::MB_ICONWARNING);
}

void TSetForm::EditWidthChange()
{
    bool corrected = false;
    if (!EditWidth->text().isEmpty() && IntText::StrToIntDef(EditWidth->text(), -1) < 0) {
        TypingLimit::SetEditText(EditWidth, QString::number(MainForm->outerSize().width()));
        corrected = true;
    }
    if (!EditHeight->text().isEmpty() && IntText::StrToIntDef(EditHeight->text(), -1) < 0) {
        TypingLimit::SetEditText(EditHeight, QString::number(MainForm->outerSize().height()));
        corrected = true;
    }
    if (corrected)
        Prompts::MessageBox(kEnterNumber, kInputError, Prompts::MB_ICONWARNING);
}

bool TSetForm::EditWidthExit()
{
    bool corrected = false;
    if (IntText::StrToInt(EditWidth->text()) < TMainForm::minimumOuterSize().width()) {
        TypingLimit::SetEditText(EditWidth, QString::number(TMainForm::minimumOuterSize().width()));
        corrected = true;
    }
    if (IntText::StrToInt(EditHeight->text()) < TMainForm::minimumOuterSize().height()) {
        TypingLimit::SetEditText(EditHeight, QString::number(TMainForm::minimumOuterSize().height()));
        corrected = true;
    }
    if (corrected)
        Prompts::MessageBox(kSizeRaisedToMinimum, kAutoCorrected, Prompts::MB_ICONWARNING);
    return corrected;
}

void TSetForm::sizeFieldLeft(QWidget *now)
{
    // Only a move to another control of this dialog leaves the field; a message
    // box or another window taking the focus does not.
    if (!now || now->window() != this || !isVisible())
        return;
    const bool byMousePress = QGuiApplication::mouseButtons() != Qt::NoButton;
    bool interrupted = true; // stays true when the check fails on an empty field
    Guard::Guarded([this, &interrupted] { interrupted = EditWidthExit(); });
    // The press that moved the focus has been answered by the message: it does not
    // go on to press the button, so the user sees the corrected size before
    // pressing again.
    if (interrupted && byMousePress)
        swallowPendingPress();
}

void TSetForm::swallowPendingPress()
{
    // The press is delivered right after the focus has moved, before control
    // returns to the event loop.
    m_swallowPress = true;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { stopSwallowingPress(); });
}

void TSetForm::stopSwallowingPress()
{
    if (!m_swallowPress)
        return;
    m_swallowPress = false;
    qApp->removeEventFilter(this);
}

bool TSetForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_swallowPress && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            stopSwallowingPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSetForm::DefBtnTimerClick()
{
    TypingLimit::SetEditText(EditMin, QString::fromUtf8(SettingDefaults::Text(&Settings::CloseLongTimeM)));
    TypingLimit::SetEditText(EditSec, QString::fromUtf8(SettingDefaults::Text(&Settings::CloseLongTimeS)));
    TypingLimit::SetEditText(EditShort, QString::fromUtf8(SettingDefaults::Text(&Settings::CloseShortTime)));
}

void TSetForm::DefBtnColorClick()
{
    PanelPrewiew->setColor(SettingDefaults::Color(&Settings::BackColor));
    PanelPrewiew->setFontColor(SettingDefaults::Color(&Settings::FontColor));
    setPointSize(PanelPrewiew, SettingDefaults::Number(&Settings::FontSize));
    setFace(PanelPrewiew, QString::fromUtf8(SettingDefaults::Text(&Settings::FontName)));
    if (Prompts::MessageBox(kAskSizeToo, kBackToDefaults, Prompts::MB_YESNO | Prompts::MB_ICONQUESTION)
        == Prompts::IDYES) {
        TypingLimit::SetEditText(EditWidth, QString::number(TMainForm::minimumOuterSize().width()));
        TypingLimit::SetEditText(EditHeight, QString::number(TMainForm::minimumOuterSize().height()));
    }
}

void TSetForm::DefBtnDateClick()
{
    RGDate->setItemIndex(0);
    RGTime->setItemIndex(0);
    YearCheck->setChecked(false);
    MonthCheck->setChecked(false);
    WeekCheck->setChecked(false);
    SecCheck->setChecked(false);
}

void TSetForm::BgColorBtnClick()
{
    ColorDialog1->setCurrentColor(ColorText::ColorToQColor(PanelPrewiew->color()));
    if (ColorDialog1->exec() == QDialog::Accepted)
        PanelPrewiew->setColor(ColorText::QColorToColor(ColorDialog1->selectedColor()));
}

void TSetForm::CharColorBtnClick()
{
    ColorDialog1->setCurrentColor(ColorText::ColorToQColor(PanelPrewiew->fontColor()));
    if (ColorDialog1->exec() == QDialog::Accepted)
        PanelPrewiew->setFontColor(ColorText::QColorToColor(ColorDialog1->selectedColor()));
}

void TSetForm::CharFontBtnClick()
{
    const QFont preview = PanelPrewiew->font();
    // The dialog lists installed families under the names of the locale
    // ("IPA Pゴシック" under a Japanese one): it is given the family the preview
    // is drawn in, not a name that is only substituted (the design face), which
    // it would not find and would replace by the application's font.
    const QString shownFace = QFontInfo(preview).family();
    QFont start = FontDialog1->currentFont();
    start.setFamily(shownFace);
    start.setPointSize(pointSizeOf(preview));
    FontDialog1->setCurrentFont(start);
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    // Style, effects and the rest of the choice are dropped. The face shown
    // at the start keeps the name the preview had for it.
    const QFont chosen = FontDialog1->selectedFont();
    if (chosen.family() != shownFace)
        setFace(PanelPrewiew, chosen.family());
    setPointSize(PanelPrewiew, pointSizeOf(chosen));
}
