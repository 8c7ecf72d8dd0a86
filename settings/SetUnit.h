#pragma once

#include <QDialog>

class PreviewPanel;
class QCheckBox;
class QColorDialog;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RadioGroup;

/// The settings dialog. Shown modally by the board window; while it is open its
/// controls are the working copy of the settings, and OK writes them all into
/// the board window's fields through MainForm. Cancel writes nothing.
class TSetForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSetForm(QWidget *owner);
    ~TSetForm() override;

    // Components, named as in the dialog's design.
    QWidget *PanelBtn = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *CheckBoxTimer = nullptr;
    QLineEdit *EditMin = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EditSec = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *EditShort = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *DefBtnTimer = nullptr;
    QWidget *TabSheet2 = nullptr;
    PreviewPanel *PanelPrewiew = nullptr;
    QPushButton *BgColorBtn = nullptr;
    QPushButton *CharColorBtn = nullptr;
    QPushButton *DefBtnColor = nullptr;
    QColorDialog *ColorDialog1 = nullptr;
    QWidget *TabSheet3 = nullptr;
    RadioGroup *RGDate = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QCheckBox *WeekCheck = nullptr;
    QCheckBox *YearCheck = nullptr;
    QCheckBox *MonthCheck = nullptr;
    RadioGroup *RGTime = nullptr;
    QGroupBox *GroupBox4 = nullptr;
    QCheckBox *SecCheck = nullptr;
    QPushButton *DefBtnDate = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *CharFontBtn = nullptr;
    QGroupBox *GroupBox5 = nullptr;
    QLineEdit *EditWidth = nullptr;
    QLineEdit *EditHeight = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QFontDialog *FontDialog1 = nullptr;

    // Event handlers. Each examines all the controls it serves, whichever of
    // them raised the event; a failed strict conversion throws NoteriaError.
    void EditMinChange();
    void DefBtnTimerClick();
    void BgColorBtnClick();
    void CharColorBtnClick();
    void DefBtnColorClick();
    void DefBtnDateClick();
    void FormShow();
    void CharFontBtnClick();
    void EditWidthChange();
    /// Returns true when it raised a size to the minimum (and said so).
    bool EditWidthExit();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMetaObject::Connection m_focusWatch;

    void createComponents();
    void createButtonPanel();
    void createAutoClosePage();
    void createDisplayPage();
    void createInsertionPage();
    void createPickDialogs();
    void connectHandlers();
    void sizeFieldLeft(QWidget *now);
    void swallowPendingPress();
    void stopSwallowingPress();

    bool m_swallowPress = false; // a mouse press already answered by a message
    // The size fields as FormShow filled them: OK keeps the stored size while
    // they still read so and the window shows that size cut to fit the screen.
    QString m_shownWidth;
    QString m_shownHeight;
};
