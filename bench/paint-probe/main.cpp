// Tells when a point of the X screen first changes colour, to the millisecond: what the
// benchmarks take as a window painted. Polls the root window's pixel, about every 0.2 ms.
// usage: vov-paint-probe X Y TIMEOUT_MS
// Prints the moment of the change in milliseconds since the epoch (the clock `date +%s%3N`
// reads), and "ready" on stderr once it has the colour to compare with; exits 1 on timeout.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <xcb/xcb.h>

namespace {

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The pixel's bytes at x, y of the root window, or -1.
long long Pixel(xcb_connection_t* connection, xcb_window_t root, int x, int y)
{
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                                        static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1,
                                                        ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return -1;
    long long value = 0;
    std::memcpy(&value, xcb_get_image_data(reply), std::min(xcb_get_image_data_length(reply), 4));
    std::free(reply);
    return value;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vov-paint-probe X Y TIMEOUT_MS\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const long long deadline = NowMs() + std::atoll(argv[3]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "vov-paint-probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const long long before = Pixel(connection, root, x, y);
    std::fprintf(stderr, "ready\n");
    while (NowMs() < deadline) {
        if (Pixel(connection, root, x, y) != before) {
            std::printf("%lld\n", NowMs());
            xcb_disconnect(connection);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    xcb_disconnect(connection);
    return 1;
}
