#include "XEmbedTray.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace vov {

namespace {

constexpr int PollMilliseconds = 500;

// The tray of the screen Qt opened: the one DISPLAY names, 0 when it names none.
int DefaultScreen()
{
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

}  // namespace

XEmbedTray::XEmbedTray(QObject* parent) : XEmbedPresence(parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    Connection = x11->connection();
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen());
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(Connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection, cookie, nullptr), &std::free);
    if (reply)
        SelectionAtom = reply->atom;

    PollTimer.setInterval(PollMilliseconds);
    connect(&PollTimer, &QTimer::timeout, this, &XEmbedTray::Poll);
}

bool XEmbedTray::Present() const
{
    if (!Connection || SelectionAtom == XCB_ATOM_NONE)
        return false;
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(Connection, SelectionAtom);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(Connection, cookie, nullptr), &std::free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void XEmbedTray::WaitForTray()
{
    if (Connection && SelectionAtom != XCB_ATOM_NONE)
        PollTimer.start();
}

void XEmbedTray::Poll()
{
    if (!Present())
        return;
    PollTimer.stop();
    emit Appeared();
}

}  // namespace vov
