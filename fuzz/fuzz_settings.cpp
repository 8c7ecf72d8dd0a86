// Loading the settings from any settings file content: every field the board
// window then holds is usable, and the next save writes a file that loads
// back to the same settings.
#include "FuzzCheck.h"
#include "ProgramNames.h"

#include "platform/ColorText.h"
#include "platform/IntText.h"
#include "platform/Prompter.h"
#include "platform/RegistryKey.h"
#include "settings/SettingFields.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

const QSize kMinimumOuterSize(515, 220);

/// Takes the place of the message boxes; remembers whether anything was reported.
class SilentPrompter final : public Prompts::Prompter
{
public:
    int messageBox(const QString &, const QString &, unsigned) override
    {
        reported = true;
        return Prompts::IDNO;
    }
    void showMessage(const QString &) override { reported = true; }
    void showException(const QString &) override { reported = true; }
    bool reported = false;
};

// Both live until the process ends: Qt's own globals are gone by the time
// static destructors would run.
QCoreApplication *gApplication = nullptr;
QTemporaryDir *gHome = nullptr;
SilentPrompter gPrompter;
quint64 gRun = 0;

Settings LoadedAndDefaulted()
{
    Settings settings;
    SettingsStore::Load(settings);
    SettingsStore::FillDefaults(settings, kMinimumOuterSize);
    return settings;
}

void RequireUsable(const Settings &s)
{
    int number = 0;
    TColor color = 0;
    Require(IntText::TryStrToInt(s.FontSize, number), "FontSize is an integer text", Escaped(s.FontSize));
    Require(IntText::TryStrToInt(s.WindowWidth, number), "WindowWidth is an integer text", Escaped(s.WindowWidth));
    Require(IntText::TryStrToInt(s.WindowHeight, number), "WindowHeight is an integer text", Escaped(s.WindowHeight));
    Require(!s.FontName.isEmpty(), "FontName is set");
    Require(!s.FontName.contains(QChar(0)), "FontName holds no NUL");
    Require(ColorText::TryStringToColor(s.FontColor, color), "FontColor names a colour", Escaped(s.FontColor));
    Require(ColorText::TryStringToColor(s.BackColor, color), "BackColor names a colour", Escaped(s.BackColor));
    Require(!s.SystemSet.isEmpty() && s.SystemSet.size() <= 3, "SystemSet holds one to three characters",
            Escaped(s.SystemSet));
    Require(s.CloseLongTimeS != 0 || s.CloseLongTimeM != 0, "the long countdown is not zero");
    Require(s.CloseLongTimeM <= 60, "the long countdown has at most 60 minutes");
    Require(s.CloseShortTime != 0, "the short countdown is not zero");
}

QStringList Fields(const Settings &s)
{
    QStringList texts;
    for (const SettingField &field : kSettingFields)
        texts << field.text(s);
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    gApplication = new QCoreApplication(*argc, *argv);
    gHome = new QTemporaryDir;
    Prompts::Prompter::install(&gPrompter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QSettings decodes "@Variant(...)" values with QDataStream, which trusts
    // the lengths inside them and may ask for gigabytes before any of the
    // program's code runs: that is Qt's decoder, not the program's loading.
    if (BytesOf(data, size).contains("@Variant("))
        return 0;
    // A folder of its own for each input: QSettings keeps files it has read.
    const QString home = gHome->filePath(QString::number(++gRun));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    const QString file = RegistryKey(QLatin1String(Noteria::kApplication)).location();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QFile conf(file);
        Require(conf.open(QIODevice::WriteOnly), "the settings file can be written");
        conf.write(BytesOf(data, size));
    }

    gPrompter.reported = false;
    const Settings loaded = LoadedAndDefaulted();
    RequireUsable(loaded);
    Require(!gPrompter.reported, "loading reports nothing");

    // As a close with no change in the run: only what is absent or bad is written.
    SettingsStore::Save(loaded, loaded);
    Require(!gPrompter.reported, "saving into a damaged file succeeds");
    {
        QSettings written(file, QSettings::IniFormat);
        for (const SettingField &field : kSettingFields) {
            const QVariant value = written.value(QLatin1String(field.name));
            Require(value.typeId() == QMetaType::QString, "every value is saved as text", QLatin1String(field.name));
        }
    }
    const Settings reloaded = LoadedAndDefaulted();
    Require(Fields(reloaded) == Fields(loaded), "the saved settings load back unchanged",
            Escaped(Fields(loaded).join(QLatin1Char('|'))) + QStringLiteral(" -> ")
                + Escaped(Fields(reloaded).join(QLatin1Char('|'))));

    QDir(home).removeRecursively();
    return 0;
}
