#pragma once

#include <QDBusConnection>
#include <QObject>

namespace vov {

// The StatusNotifier hosts on the session bus (the trays of KDE Plasma, of GNOME's
// AppIndicator extension, of waybar, ...), as their watcher service announces them:
// present while org.kde.StatusNotifierWatcher runs and says a host is registered.
class StatusNotifierHosts final : public QObject {
    Q_OBJECT

public:
    explicit StatusNotifierHosts(QObject* parent = nullptr);

    // As last heard from the watcher: asked once at construction, then kept up to date
    // by the watcher's signals and its coming and going.
    bool Present() const { return HostRegistered; }

signals:
    void Appeared();

private slots:
    void AskWatcher();

private:
    void Update(bool hostRegistered);

    QDBusConnection Bus;
    bool HostRegistered = false;
};

}  // namespace vov
