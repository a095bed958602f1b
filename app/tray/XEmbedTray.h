#pragma once

#include <QTimer>

#include "XEmbedPresence.h"

struct xcb_connection_t;

namespace vov {

// The XEmbed system tray of the X11 display the program runs on: the owner of the
// _NET_SYSTEM_TRAY_Sn selection. Only on Qt's xcb platform; elsewhere never present.
class XEmbedTray final : public XEmbedPresence {
    Q_OBJECT

public:
    explicit XEmbedTray(QObject* parent = nullptr);

    // Asks the X server now.
    bool Present() const override;

    // Looks twice a second until a tray is there, then reports it once. X11 tells only
    // the clients that select the root window's events of a new tray; Qt does, for its
    // own icon, but that icon may not be created before the tray is known.
    void WaitForTray() override;
    void StopWaiting() override { PollTimer.stop(); }

private:
    void Poll();

    xcb_connection_t* Connection = nullptr;
    unsigned SelectionAtom = 0;  // xcb_atom_t
    QTimer PollTimer;
};

}  // namespace vov
