#pragma once

#include "TrayAvailability.h"

namespace vov {

// What the StatusNotifier watcher on the session bus said last.
enum class HostAnswer {
    Unknown,    // asked, no answer yet (or a time-out or an error, asked again)
    NoWatcher,  // no watcher on the bus, or no bus: no host is registered
    NoHost,     // a watcher, but no host registered with it (or a watcher that never answers)
    Host,       // a host is registered
};

// What is known of the X11 desktop's XEmbed tray.
struct XEmbedState {
    bool Present = false;
    bool PresentAtStartUp = false;  // the tray there now was there when the watch began
    bool GraceOver = false;         // the wait for a StatusNotifier host since it came is over
};

// The tray a Linux desktop's icon should be given to, that is, made in now: a StatusNotifier
// host whenever one is registered, since hosts call the icon's Activate and read its menu
// (an X11 tray may be only a proxy to one). An XEmbed tray only once no host is to be
// expected: when no watcher runs and the tray was there at start-up (its panel is up and
// runs no watcher, so waiting would only delay the icon), or after the grace given to a
// host to register (a panel that starts both, a Plasma login where the X11 proxy tray comes
// before the panel). Nothing while the watcher's answer is awaited: Qt asks it too when it
// makes the icon, and would wait for it.
TrayKind ChooseLinuxTray(HostAnswer hosts, const XEmbedState& xembed);

}  // namespace vov
