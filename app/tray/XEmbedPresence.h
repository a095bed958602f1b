#pragma once

#include <QObject>

namespace vov {

// Whether the X11 display has an XEmbed system tray, as trays come and go.
class XEmbedPresence : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool Present() const = 0;

signals:
    // A tray came where there was none, or the tray went.
    void Changed();
};

}  // namespace vov
