#pragma once

#include <QAbstractNativeEventFilter>

#include "XEmbedPresence.h"

struct xcb_connection_t;

namespace vov {

// The XEmbed system tray of the X11 display the program runs on: the owner of the
// _NET_SYSTEM_TRAY_Sn selection. Only on Qt's xcb platform; elsewhere never present.
// The X server reports each new owner and an owner's going (XFixes selection events, on
// Qt's own connection): nothing is polled, and XFixes' own subscription leaves alone the
// event masks that Qt sets on the root and tray windows. Without XFixes (no X server in
// use lacks it) the tray stays as it was found at start-up.
class XEmbedTray final : public XEmbedPresence, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit XEmbedTray(QObject* parent = nullptr);

    bool Present() const override { return Owner != 0; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* Connection = nullptr;
    unsigned Root = 0;           // xcb_window_t
    unsigned SelectionAtom = 0;  // xcb_atom_t
    unsigned Owner = 0;          // xcb_window_t, 0 while there is no tray
    int SelectionNotify = -1;    // XFixes' selection event code on this connection
};

}  // namespace vov
