#include "XEmbedTray.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace vov {

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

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

xcb_window_t RootWindow(xcb_connection_t* connection, int screen)
{
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; roots.rem > 0; xcb_screen_next(&roots), --screen)
        if (screen == 0)
            return roots.data->root;
    return XCB_WINDOW_NONE;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str());
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                      &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(connection, selection);
    const ReplyPointer<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

XEmbedTray::XEmbedTray(QObject* parent) : XEmbedPresence(parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    Connection = x11->connection();
    const int screen = DefaultScreen();
    Root = RootWindow(Connection, screen);
    SelectionAtom = Atom(Connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
    if (Root == XCB_WINDOW_NONE || SelectionAtom == XCB_ATOM_NONE)
        return;

    // Qt's xcb platform has asked for XFixes' version on this connection already, as the
    // extension wants before any other of its requests.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(Connection, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        SelectionNotify = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        QCoreApplication::instance()->installNativeEventFilter(this);
        xcb_xfixes_select_selection_input(Connection, Root, SelectionAtom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    // Asked after following: a tray that comes meanwhile is in the answer or in the news.
    Owner = SelectionOwner(Connection, SelectionAtom);
    // The following outlives this object: the server then sends nothing but the rare news
    // of a tray, which Qt passes over, and another watch may follow the same selection.
}

bool XEmbedTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != SelectionNotify)
        return false;
    const auto* news = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (news->window != Root || news->selection != SelectionAtom)
        return false;
    const bool wasPresent = Present();
    const bool newOwner = news->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
    Owner = newOwner ? news->owner : xcb_window_t{XCB_WINDOW_NONE};
    if (Present() != wasPresent) {
        // Told after Qt's dispatch of the X events: what the news sets off may make Qt's
        // own tray icon.
        QMetaObject::invokeMethod(this, &XEmbedTray::Changed, Qt::QueuedConnection);
    }
    return false;  // Qt follows other selections through the same events
}

}  // namespace vov
