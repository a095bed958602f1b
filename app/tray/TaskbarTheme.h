#pragma once

#include <memory>

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "TemperatureIcon.h"

class QWindow;

namespace vov {

// The theme of the taskbar that shows the icon: on Windows its own setting
// (SystemUsesLightTheme, which may differ from the applications' theme); Unknown elsewhere.
TaskbarTheme CurrentTaskbarTheme();

// Tells when Windows' taskbar may have changed its theme: Windows then sends every top-level
// window WM_SETTINGCHANGE with "ImmersiveColorSet". Never tells anything elsewhere.
class TaskbarThemeWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TaskbarThemeWatch(QObject* parent = nullptr);
    ~TaskbarThemeWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Changed();

private:
    std::unique_ptr<QWindow> Receiver;  // a hidden top-level window, for Windows' news
};

}  // namespace vov
