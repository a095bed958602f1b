#pragma once

#include <QObject>

namespace vov {

// Whether the X11 display has an XEmbed system tray, and news of one that comes.
class XEmbedPresence : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool Present() const = 0;

    // Looks for a tray until one is there, then reports it once.
    virtual void WaitForTray() = 0;
    virtual void StopWaiting() = 0;

signals:
    void Appeared();
};

}  // namespace vov
