#include "TrayTemperature.h"

#include <QAction>
#include <QMenu>

#include "TTrayIcon.h"
#include "TaskbarTheme.h"
#include "TemperatureIconEngine.h"
#include "TrayTexts.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vov {

namespace {

const QString ChoiceKey = QStringLiteral("TemperatureOnIcon");

// Windows' notification area keeps this many UTF-16 characters of a hint (szTip less its end).
constexpr qsizetype HintLimit = 127;

// The icon as the tray gets it. Windows' tray asks Qt for its small icon's size in physical
// pixels times the display's scale, and shrinks what it gets back (Qt 6.4): there, one
// pixmap of the size it shows, drawn for it; Qt never enlarges a pixmap it is given.
QIcon TrayIconOf(const TemperatureFace& face, TaskbarTheme theme)
{
    const QIcon drawn = TemperatureIconEngine::Icon(face, theme);
#ifdef Q_OS_WIN
    const int pixels = ::GetSystemMetrics(SM_CXSMICON);
    QIcon shown;
    shown.addPixmap(drawn.pixmap(QSize(pixels, pixels), 1.0));
    return shown;
#else
    return drawn;
#endif
}

}  // namespace

QString TrayHintText(const std::string& utf8)
{
    QString hint = QString::fromUtf8(utf8);
    if (hint.size() <= HintLimit)
        return hint;
    qsizetype kept = HintLimit - 1;
    if (hint.at(kept - 1).isHighSurrogate())
        --kept;  // never half a character
    return hint.left(kept) + QChar(0x2026);
}

TrayTemperature::TrayTemperature(TTrayIcon& icon, QMenu& menu, QAction* before,
                                 TrayTemperatureServices services, QObject* parent)
    : QObject(parent), Icon(icon), Sun(icon.icon()), Services(std::move(services))
{
    Item = new QAction(QStringLiteral("Temp\u00E9rature sur l'ic\u00F4ne"), &menu);
    Item->setCheckable(true);
    menu.insertAction(before, Item);
    const KeptChoice choice = Services.Choices(ChoiceKey);
    if (choice.Read()) {
        Item->setChecked(true);
        Choose(true);
    }
    connect(Item, &QAction::toggled, this, [this, choice](bool on) {
        choice.Write(on);
        Choose(on);
        if (on)
            LogChanged();
    });
}

TrayTemperature::~TrayTemperature() = default;

bool TrayTemperature::IsOn() const
{
    return Item->isChecked();
}

void TrayTemperature::Choose(bool on)
{
    if (!on) {
        ThemeWatch.reset();
        ShowFace(std::nullopt, QString::fromUtf8(TrayHint));
        return;
    }
    Theme = Services.Taskbar();
    ThemeWatch = std::make_unique<TaskbarThemeWatch>();
    // Once Windows' message has been handled: the icon is not changed from inside it.
    connect(ThemeWatch.get(), &TaskbarThemeWatch::Changed, this, &TrayTemperature::TaskbarChanged,
            Qt::QueuedConnection);
}

void TrayTemperature::Show(const StationReadings& readings, const ReadingsAge& age)
{
    if (!IsOn())
        return;
    std::optional<TemperatureFace> face;
    if (const std::optional<std::string> text = IconTemperature(readings.Temperature))
        face = TemperatureFace{QString::fromStdString(*text), age.Stale()};
    ShowFace(face, TrayHintText(TemperatureHint(readings, age)));
}

void TrayTemperature::LogChanged()
{
    if (!IsOn())
        return;
    StationReadings readings;
    FileTime lastWrite{};
    try {
        Services.ReadLog(readings, lastWrite);
    } catch (...) {
        // No log (a new month's not made yet), or none that reads: no number to show.
        ShowFace(std::nullopt, QString::fromUtf8(TrayHint));
        return;
    }
    Show(readings, JudgeAge(lastWrite, Services.Now()));
}

void TrayTemperature::TaskbarChanged()
{
    if (!IsOn())
        return;
    Theme = Services.Taskbar();
    ShowFace(Shown, Icon.toolTip());
}

void TrayTemperature::ShowFace(std::optional<TemperatureFace> face, const QString& hint)
{
    if (face != Shown || (face && Theme != ShownTheme))
        Icon.setIcon(face ? TrayIconOf(*face, Theme) : Sun);
    Shown = std::move(face);
    ShownTheme = Theme;
    if (hint != Icon.toolTip())
        Icon.setToolTip(hint);
}

}  // namespace vov
