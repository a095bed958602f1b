#pragma once

#include <QAbstractNativeEventFilter>

#include "XEmbedPresence.h"

struct xcb_connection_t;

namespace vov {

// The XEmbed system tray of the X11 display the program runs on: the owner of the
// _NET_SYSTEM_TRAY_Sn selection. Only on Qt's xcb platform; elsewhere never present.
//
// The X server tells of each new owner and of an owner's window or client going away
// (XFixes selection events, on Qt's own connection), so nothing is asked twice and nothing
// wakes the program up while no tray comes or goes. XFixes keeps its own list of who
// follows which selection: the event masks of the root window and of the tray's window,
// which Qt sets for itself, stay as Qt wants them. An X server without XFixes (none still
// in use) tells nothing: the tray stays as it was at start-up.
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
