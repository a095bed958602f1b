/*
 * Checks the choice that puts the logged temperature on the tray icon in place of the
 * application's own icon, the sun, first with the choice object alone and then inside the window.
 * The first fixture hands the object its services as lambdas over fixture members, so a test
 * changes the log, the clock or the taskbar theme and then calls LogChanged, Show or
 * TaskbarChanged to have the change noticed. Results are read back from the icon: cache keys tell
 * whether it was set again, pixels tell what it draws. The window tests drive the same choice
 * through FormHarness, where the stored choice has to be written before the window is built.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "FormHarness.h"
#include "TTrayIcon.h"
#include "TemperatureIcon.h"
#include "TrayTemperature.h"

namespace {

using namespace std::chrono_literals;

// The hint beside the sun, as UTF-8 bytes. It is also the first line of the longer hint that
// carries a temperature.
const QString Sunny = QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o");

// Renders at a device pixel ratio of 1.0, so a size of 16 means 16 real pixels whatever the
// screen's scale, and converts to one fixed format so that QImage's comparison is about the pixels
// and not about how they are stored.
QImage Pixels(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Copies of a QIcon share their cache key, so this holds when the icon is the application's own
// one, not merely one that looks like it.
bool IsSun(const QIcon& icon)
{
    return icon.cacheKey() == QApplication::windowIcon().cacheKey();
}

// The choice on its own, beside a menu and an icon as the window has them, on a log the test
// writes as it goes, with its own settings, taskbar and clock.
class TrayTemperatureTest : public ::testing::Test {
protected:
    // The menu and the icon are complete before Build, since the choice inserts its item into a
    // menu that exists and puts back the hint it found on the icon.
    TrayTemperatureTest()
    {
        Logged.Temperature = "21.37";
        Logged.Time = "14h35";
        Show = Menu.addAction(QStringLiteral("Afficher"));
        Quit = Menu.addAction(QStringLiteral("Quitter"));
        Icon.setToolTip(Sunny);
        Icon.show();
    }

    // The lambdas capture the fixture and read its members when they are called, not now: a test
    // may change Logged, LogReads, Taskbar or Now after Build and the next call sees it. The
    // object works on the fixture's Icon and Menu, so it has to go before the fixture does, which
    // a local in the test body ensures.
    std::unique_ptr<vov::TrayTemperature> Build()
    {
        vov::TrayTemperatureServices services;
        services.Choices = [this](const QString& name) {
            return vov::SettingsChoice([this] { return Open(); }, name);
        };
        services.Taskbar = [this] { return Taskbar; };
        services.ReadLog = [this](vov::StationReadings& readings, vov::FileTime& lastWrite) {
            // Counted before the throw, so a look at a log that is missing counts as a read too.
            ++Reads;
            if (!LogReads)
                throw std::runtime_error("File not found");
            readings = Logged;
            lastWrite = Written;
        };
        services.Now = [this] { return Now; };
        return std::make_unique<vov::TrayTemperature>(Icon, Menu, Quit, services);
    }

    // A new QSettings on the same file for each use. Destroying one writes its changes out, which
    // is how Remembered and a second choice object see what the first one stored.
    std::unique_ptr<QSettings> Open() const
    {
        return std::make_unique<QSettings>(SettingsFolder.filePath(QStringLiteral("vov.conf")),
                                           QSettings::IniFormat);
    }

    // A missing key gives false as well, so this does not tell a choice never made from one
    // switched off.
    bool Remembered() const
    {
        return QSettings(SettingsFolder.filePath(QStringLiteral("vov.conf")), QSettings::IniFormat)
            .value(QStringLiteral("TemperatureOnIcon"), false)
            .toBool();
    }

    // Draws with the Taskbar of the moment, so a test that changes the theme must do so before
    // calling this. The flag `old` asks for the grey drawing of a reading that is out of date.
    QImage Expected(const char* text, bool old = false, int size = 16) const
    {
        return vov::DrawTemperatureIcon({QString::fromLatin1(text), old}, size, Taskbar);
    }

    QTemporaryDir SettingsFolder;
    // Declared before Icon, whose initialiser uses it: members are initialised in the order they
    // are declared, whatever the order in a constructor.
    std::shared_ptr<FakeTray> Tray = std::make_shared<FakeTray>();
    vov::TTrayIcon Icon{QApplication::windowIcon(), Tray, nullptr};
    QMenu Menu;
    QAction* Show = nullptr;
    QAction* Quit = nullptr;
    vov::TaskbarTheme Taskbar = vov::TaskbarTheme::Unknown;
    vov::StationReadings Logged;
    bool LogReads = true;
    int Reads = 0;
    const vov::FileTime Written = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Also relies on the declaration order, being computed from Written. Five minutes is well
    // within the two hours after which a reading counts as old.
    vov::FileTime Now = Written + 5min;
};

TEST_F(TrayTemperatureTest, UncheckedAtFirstAboveQuitterAndOffItReadsAndDrawsNothing)
{
    const auto temperature = Build();
    QAction* item = temperature->MenuItem();
    ASSERT_EQ(Menu.actions(), (QList<QAction*>{Show, item, Quit}));
    EXPECT_EQ(item->text(), QString::fromUtf8("Temp\xC3\xA9rature sur l'ic\xC3\xB4ne"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    // The three ways in which news reaches the object. While the choice is off each must leave the
    // icon alone, and Reads staying 0 shows that the log is not even opened.
    temperature->LogChanged();
    temperature->Show(Logged, vov::JudgeAge(Written, Now));
    temperature->TaskbarChanged();

    EXPECT_EQ(Reads, 0);
    EXPECT_TRUE(IsSun(Icon.icon()));
    EXPECT_EQ(Icon.toolTip(), Sunny);
    EXPECT_FALSE(Remembered());
}

TEST_F(TrayTemperatureTest, CheckedItReadsTheLogAndShowsTheTemperatureAndRemembersTheChoice)
{
    Tray->Arrive();  // the icon in a tray: what Qt's icon gets is checked too
    const auto temperature = Build();

    temperature->MenuItem()->trigger();

    EXPECT_TRUE(temperature->IsOn());
    EXPECT_EQ(Reads, 1);
    EXPECT_EQ(Pixels(Icon.icon(), 16), Expected("21"));
    // The platform icon is the one a desktop displays, so the key is compared there too: setting
    // the wrapper alone would leave the old picture in the tray.
    EXPECT_EQ(Icon.PlatformIcon()->icon().cacheKey(), Icon.icon().cacheKey());
    // The literal is split before the C because a hexadecimal escape takes in every hex digit that
    // follows: without the split, \xB0 and C would be read as one number.
    EXPECT_EQ(Icon.toolTip(), QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o\n21.37\xC2\xB0"
                                                "C \xC3\xA0 14h35"));
    EXPECT_EQ(Icon.PlatformIcon()->toolTip(), Icon.toolTip());
    EXPECT_TRUE(Remembered());

    // Another run finds it checked, and shows the readings it is given.
    const auto later = std::make_unique<vov::TTrayIcon>(QApplication::windowIcon(), Tray, nullptr);
    QMenu menu;
    QAction* quit = menu.addAction(QStringLiteral("Quitter"));
    vov::TrayTemperatureServices services;
    services.Choices = [this](const QString& name) {
        return vov::SettingsChoice([this] { return Open(); }, name);
    };
    services.Taskbar = [this] { return Taskbar; };
    // FAIL returns from the function it stands in, so it needs a lambda that returns void. It is
    // reached if building a choice that is already on, or Show, reads the log instead of using the
    // readings passed in.
    services.ReadLog = [](vov::StationReadings&, vov::FileTime&) {
        FAIL() << "the window reads the log at start";
    };
    services.Now = [this] { return Now; };
    vov::TrayTemperature again(*later, menu, quit, services);
    EXPECT_TRUE(again.MenuItem()->isChecked());
    vov::StationReadings readings = Logged;
    readings.Temperature = "-5.2";
    again.Show(readings, vov::JudgeAge(Written, Now));
    // The log still holds 21.37, so -5 can only come from the readings given to Show.
    EXPECT_EQ(Pixels(later->icon(), 16), Expected("-5"));
}

TEST_F(TrayTemperatureTest, UncheckedAgainTheSunAndItsHintComeBack)
{
    const auto temperature = Build();
    temperature->MenuItem()->trigger();
    ASSERT_FALSE(IsSun(Icon.icon()));

    temperature->MenuItem()->trigger();

    EXPECT_FALSE(temperature->IsOn());
    EXPECT_TRUE(IsSun(Icon.icon()));
    EXPECT_EQ(Icon.toolTip(), Sunny);
    EXPECT_FALSE(Remembered());
    // Off again, a change of the log must not be followed: the one read counted is that of the
    // first trigger.
    temperature->LogChanged();
    EXPECT_EQ(Reads, 1);
}

// A run of looks at the log, each with what the icon shows after it and whether it had to
// be set again: only when the text or the state shown changes.
struct Look {
    const char* Temperature;
    std::chrono::minutes Age;
    bool Reads;
    // The text drawn, after rounding to whole degrees, not the text logged.
    std::optional<const char*> Shown;  // none: the sun
    bool Old;
    bool SetAgain;
};

TEST_F(TrayTemperatureTest, TheIconIsSetAgainOnlyWhenItsTextOrStateChanges)
{
    const auto temperature = Build();
    temperature->MenuItem()->trigger();
    // The rows run in order and each is judged against the icon left by the row before, so moving
    // one changes what others expect. After 21.2 shown as 21, 21.6 gives 22 and sets the icon;
    // 22.4 is 22 still and does not. A value of -0.4 has to read 0 and not -0.
    const Look looks[] = {
        {"21.37", 5min, true, "21", false, false},  // as when it was checked
        {"21.2", 6min, true, "21", false, false},   // another record, the same whole degrees
        {"21.2", 7min, true, "21", false, false},
        {"21.6", 8min, true, "22", false, true},
        {"22.4", 2h, true, "22", false, false},       // two hours exactly: not old yet
        {"22.4", 2h + 1min, true, "22", true, true},  // old now: grey
        {"22.4", 3h, true, "22", true, false},
        {"22.4", 3h, false, std::nullopt, false, true},  // the log went: the sun
        {"22.4", 3h, false, std::nullopt, false, false},
        {"", 1min, true, std::nullopt, false, false},  // a record without a temperature
        {"----", 1min, true, std::nullopt, false, false},
        {"-0.4", 1min, true, "0", false, true},
        {"-40", 1min, true, "-40", false, true},
        {"nan", 1min, true, std::nullopt, false, true},
        {"102", 1min, true, "102", false, true},
        {"1013", 1min, true, std::nullopt, false, true},  // no room for it on the icon
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(std::string(look.Temperature) + ", " + std::to_string(look.Age.count()) + " min" +
                     (look.Reads ? "" : ", no log"));
        // Taken before the look, since setting an icon gives a new key: equal keys afterwards mean
        // that the drawing was kept, which comparing pixels could not show.
        const qint64 before = Icon.icon().cacheKey();
        Logged.Temperature = look.Temperature;
        // When this is false ReadLog throws before it copies Logged, so the row's temperature
        // plays no part and the sun is expected.
        LogReads = look.Reads;
        Now = Written + look.Age;
        temperature->LogChanged();
        EXPECT_EQ(Icon.icon().cacheKey() != before, look.SetAgain);
        if (look.Shown)
            EXPECT_EQ(Pixels(Icon.icon(), 16), Expected(*look.Shown, look.Old));
        else
            EXPECT_TRUE(IsSun(Icon.icon()));
    }
}

TEST_F(TrayTemperatureTest, TheHintSaysTheTemperatureTheTimeAndHowOldWithinWindowsLimit)
{
    const auto temperature = Build();
    temperature->MenuItem()->trigger();
    // 205 minutes, past the limit of two hours, so the hint gains a third line with the age.
    Now = Written + 3h + 25min;
    temperature->LogChanged();
    const QStringList lines = Icon.toolTip().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], Sunny);
    EXPECT_EQ(lines[1], QString::fromUtf8("21.37\xC2\xB0"
                                          "C \xC3\xA0 14h35"));
    // The last digit of the minutes is left out of the comparison, so any age from 3 h 20 to 3 h
    // 29 passes.
    EXPECT_TRUE(lines[2].startsWith(QString::fromUtf8("Dernier relev\xC3\xA9 il y a 3 h 2")))
        << lines[2].toStdString();

    // A logger that writes its temperature with many digits: Windows keeps 127 characters.
    Logged.Temperature = "21." + std::string(300, '3');
    temperature->LogChanged();
    // QString counts UTF-16 units, the same unit as the limit. The hint would be well over 300
    // long, so it is cut to exactly 127.
    EXPECT_EQ(Icon.toolTip().size(), 127);
    EXPECT_TRUE(Icon.toolTip().startsWith(Sunny + QStringLiteral("\n21.333")));
    // The long number changes the hint alone: the icon still rounds it to 21, in grey because the
    // clock has not moved.
    EXPECT_EQ(Pixels(Icon.icon(), 16), Expected("21", true));

    LogReads = false;
    temperature->LogChanged();
    EXPECT_EQ(Icon.toolTip(), Sunny);
}

TEST(TrayHintTextTest, KeepsWindowsLimitAndNeverHalfACharacter)
{
    // 127 units fit as they are. With 128 the ellipsis needs a place of its own, so 126 are kept
    // and the result is again 127 long.
    EXPECT_EQ(vov::TrayHintText(std::string(127, 'x')), QString(127, QLatin1Char('x')));
    EXPECT_EQ(vov::TrayHintText(std::string(128, 'x')), QString(126, QLatin1Char('x')) + QChar(0x2026));
    // A character outside the BMP is two UTF-16 units: cut before it, not inside.
    const QString cut = vov::TrayHintText(std::string(125, 'x') + "\xF0\x9F\x98\x80" + "yy");
    // 125 letters, a pair of units and two letters make 129. Cutting at 126 would keep half of the
    // pair, so the whole pair goes and the result is 126 long, one under the limit.
    EXPECT_EQ(cut, QString(125, QLatin1Char('x')) + QChar(0x2026));
}

TEST_F(TrayTemperatureTest, FollowsWindowsTaskbarThemeAndDrawsAgainOnlyWhenItChanged)
{
    Taskbar = vov::TaskbarTheme::Light;
    const auto temperature = Build();
    temperature->MenuItem()->trigger();
    EXPECT_EQ(Pixels(Icon.icon(), 16), Expected("21"));

    qint64 before = Icon.icon().cacheKey();
    temperature->TaskbarChanged();  // some other colour changed
    EXPECT_EQ(Icon.icon().cacheKey(), before);

    Taskbar = vov::TaskbarTheme::Dark;
    temperature->TaskbarChanged();
    EXPECT_NE(Icon.icon().cacheKey(), before);
    EXPECT_EQ(Pixels(Icon.icon(), 16), Expected("21"));
    // Expected follows Taskbar by itself, so the dark theme is named outright here to show that
    // the member and the drawing really agree.
    EXPECT_EQ(Pixels(Icon.icon(), 16),
              vov::DrawTemperatureIcon({QStringLiteral("21"), false}, 16, vov::TaskbarTheme::Dark));

    // The sun has no theme.
    LogReads = false;
    temperature->LogChanged();
    before = Icon.icon().cacheKey();
    Taskbar = vov::TaskbarTheme::Light;
    temperature->TaskbarChanged();
    EXPECT_EQ(Icon.icon().cacheKey(), before);
}

TEST(UserSettingsChoiceTest, ReadingMakesNothingOnlyAChoiceMadeIsKept)
{
    const vov::KeptChoice choice = vov::UserSettingsChoice(QStringLiteral("TemperatureOnIcon"));
#ifdef Q_OS_WIN
    // Writing would change the user's registry: the test only reads, and checks that reading
    // made no key.
    HKEY key = nullptr;
    // Opened for reading, which creates nothing. The result is kept because the check below means
    // something only if the key was absent beforehand.
    const bool before =
        ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\vov", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (key)
        ::RegCloseKey(key);
    if (before)
        GTEST_SKIP() << "HKEY_CURRENT_USER\\Software\\vov is there already";
    EXPECT_FALSE(choice.Read());
    EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\vov", 0, KEY_READ, &key), ERROR_SUCCESS);
#else
    // In the tests' configuration folder (QStandardPaths' test mode), not the user's.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/vov/vov.conf");
    // Has to come before the removal below: outside test mode the path would be that of the user's
    // own settings, and the test would delete them.
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
    QFile::remove(file);
    EXPECT_FALSE(choice.Read());
    EXPECT_FALSE(QFile::exists(file));
    choice.Write(true);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(choice.Read());
    choice.Write(false);
    EXPECT_FALSE(choice.Read());
    QFile::remove(file);
    // rmdir removes a folder only if it is empty, so anything else kept there stays.
    QDir().rmdir(QFileInfo(file).path());
#endif
}

// The window: the choice read at start, the icon following the log through LogChanged and
// each refresh.
class FormTemperatureTest : public ::testing::Test {
protected:
    // The station number and a log with default values are on disk before a test builds the
    // window, which reads at start.
    void SetUp() override
    {
        Harness.Folder.WriteStationId("123456");
        Harness.Folder.WriteLog(LoggedValues{});
    }

    // To be called before Harness.Build, as the window takes the choice from the settings when it
    // starts.
    void Choose(bool on) const { Harness.Settings()->setValue(QStringLiteral("TemperatureOnIcon"), on); }

    FormHarness Harness;
};

TEST_F(FormTemperatureTest, OffTheWindowKeepsTheSunWhateverTheLogSays)
{
    const auto form = Harness.Build();
    EXPECT_FALSE(form->Temperature->IsOn());
    LoggedValues changed;
    changed.Temperature = "-3.5";
    Harness.Folder.WriteLog(changed);
    // Both paths that could bring the new value to the icon are tried, the notice of a change and
    // the click that refreshes the window.
    form->LogChanged();
    form->TrayIconClick();
    EXPECT_TRUE(IsSun(form->TrayIcon->icon()));
    EXPECT_EQ(form->TrayIcon->toolTip(), Sunny);
}

TEST_F(FormTemperatureTest, ChosenTheIconFollowsEachChangeOfTheLogAndEachRefresh)
{
    Choose(true);
    const auto form = Harness.Build();
    ASSERT_TRUE(form->Temperature->MenuItem()->isChecked());
    // The sun first, for the tray to take the icon at once; the digits as the event loop runs.
    EXPECT_TRUE(IsSun(form->TrayIcon->icon()));
    QCoreApplication::processEvents();
    EXPECT_EQ(Pixels(form->TrayIcon->icon(), 16),
              vov::DrawTemperatureIcon({QStringLiteral("21"), false}, 16, vov::TaskbarTheme::Unknown));

    LoggedValues changed;
    changed.Temperature = "-3.5";
    changed.Time = "14:40";
    Harness.Folder.WriteLog(changed);
    // The window is still hidden here, so this shows that the icon follows the log without the
    // window having been opened.
    form->LogChanged();
    EXPECT_EQ(Pixels(form->TrayIcon->icon(), 16),
              vov::DrawTemperatureIcon({QStringLiteral("-4"), false}, 16, vov::TaskbarTheme::Unknown));
    EXPECT_EQ(form->TrayIcon->toolTip(), QString::fromUtf8("Station m\xC3\xA9t\xC3\xA9o\n-3.5\xC2\xB0"
                                                           "C \xC3\xA0 14h40"));
    EXPECT_EQ(form->Readings.Temperature, "21.37");  // the window's readings stay as it showed them

    changed.Temperature = "7";
    Harness.Folder.WriteLog(changed);
    // No LogChanged this time: the click reads the log itself, and the icon takes its value from
    // that refresh.
    form->TrayIconClick();
    EXPECT_EQ(Pixels(form->TrayIcon->icon(), 16),
              vov::DrawTemperatureIcon({QStringLiteral("7"), false}, 16, vov::TaskbarTheme::Unknown));

    // The window shown follows the log, and the icon with it.
    ASSERT_TRUE(form->isVisible());
    changed.Temperature = "12.5";
    Harness.Folder.WriteLog(changed);
    form->LogChanged();
    EXPECT_EQ(form->Readings.Temperature, "12.5");
    // Halves do not round away from zero: 12.5 is expected as 12, not 13, while -3.5 above gave
    // -4.
    EXPECT_EQ(Pixels(form->TrayIcon->icon(), 16),
              vov::DrawTemperatureIcon({QStringLiteral("12"), false}, 16, vov::TaskbarTheme::Unknown));
    form->close();

    // Unchecked from the menu: remembered, the sun back.
    form->Temperature->MenuItem()->trigger();
    EXPECT_FALSE(Harness.Settings()->value(QStringLiteral("TemperatureOnIcon")).toBool());
    EXPECT_TRUE(IsSun(form->TrayIcon->icon()));
}

TEST_F(FormTemperatureTest, ANewMonthWithoutItsLogYetShowsTheSun)
{
    Choose(true);
    const auto form = Harness.Build();
    // Removed after Build, so that the start finds a log and the look made by LogChanged is the
    // one that fails.
    std::filesystem::remove(Harness.Folder.Path() / LogFolder::LogName);
    form->LogChanged();
    EXPECT_TRUE(IsSun(form->TrayIcon->icon()));
    EXPECT_EQ(form->TrayIcon->toolTip(), Sunny);
    EXPECT_TRUE(Harness.ErrorsShown.empty());  // a look in the background shows no error
}

}  // namespace
