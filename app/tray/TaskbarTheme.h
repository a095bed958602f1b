#pragma once

#include <memory>

#include <QObject>

#include "TemperatureIcon.h"

namespace vov {

// The theme of the taskbar that shows the icon: on Windows its own setting
// (SystemUsesLightTheme, which may differ from the applications' theme); Unknown elsewhere.
TaskbarTheme CurrentTaskbarTheme();

// Tells when Windows' taskbar may have changed its theme: Windows then sends every top-level
// window WM_SETTINGCHANGE with "ImmersiveColorSet". Never tells anything elsewhere.
class TaskbarThemeWatch final : public QObject {
    Q_OBJECT

public:
    explicit TaskbarThemeWatch(QObject* parent = nullptr);
    ~TaskbarThemeWatch() override;

signals:
    void Changed();

private:
    struct Listener;
    std::unique_ptr<Listener> Listening;
};

}  // namespace vov
