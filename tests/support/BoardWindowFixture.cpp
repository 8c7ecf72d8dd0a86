/*
 * Sets up what the board window runs on for one test, then makes and shows the window on demand.
 * setUp makes the temporary folder, scripted prompter and still clock, and can switch the regional
 * settings to Japanese; the show functions wait for more and more (none, exposure, focus,
 * activation); tearDown destroys everything in reverse order.
 */
#include "support/BoardWindowFixture.h"

#include "board/BoardMemo.h"
#include "platform/DateTimeText.h"

#include <QTest>

void BoardWindowFixture::setUp(const QDateTime &clockStart, RegionalSettingsChoice regional)
{
    folder = std::make_unique<TestFolder>();
    // QVERIFY returns from setUp on failure, so no prompter or clock is made then.
    QVERIFY(folder->isValid());
    prompter = std::make_unique<ScriptedPrompter>();
    clock = std::make_unique<FakeClock>(clockStart);
    if (regional == JapaneseRegionalSettings)
        DateTimeText::SetCurrentRegionalSettings(RegionalSettings::japanese());
}

void BoardWindowFixture::tearDown()
{
    if (form && form->isEditMode())
        form->SetBoardMode(QLatin1Char('M'));
    // The window goes first, while the clock, prompter and folder it uses still exist.
    form.reset();
    clock.reset();
    prompter.reset();
    folder.reset();
}

void BoardWindowFixture::installCompanion()
{
    const QString diary = folder->filePath(QStringLiteral("tsuzurin"));
    folder->writeFile(QStringLiteral("tsuzurin"), "#!/bin/sh\n");
    // InstallPath names the script just written in the temporary folder.
    folder->writeCompanionSettingsFile("[General]\nInstallPath=" + diary.toUtf8() + "\n");
}

TMainForm &BoardWindowFixture::show()
{
    form = std::make_unique<TMainForm>();
    form->show();
    return *form;
}

TMainForm &BoardWindowFixture::showExposed()
{
    show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        QTest::qFail("the board window was not shown", __FILE__, __LINE__);
    return *form;
}

TMainForm &BoardWindowFixture::showFocused()
{
    showExposed();
    form->activateWindow();
    form->MainMemo->setFocus();
    return *form;
}

bool BoardWindowFixture::showActive()
{
    show().activateWindow();
    return QTest::qWaitForWindowActive(form.get());
}
