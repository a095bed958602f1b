# Installs the Debian/Ubuntu packages named as arguments when any is missing.
# Sourced by the run and test scripts.

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Please install these packages (or their equivalents) and run again: ${missing[*]}" >&2
        exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages and no sudo: as root, run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building the widget and its tools needs.
# libxcb1-dev: the widget asks the X server whether an XEmbed tray runs. libxcb-xfixes0-dev:
# the X server tells it when that tray comes or goes. qt6-wayland: Qt's Wayland platform,
# for Wayland sessions without XWayland.
BUILD_PACKAGES=(g++ make cmake qt6-base-dev libxcb1-dev libxcb-xfixes0-dev qt6-wayland fonts-dejavu-core
    fonts-liberation2)

# What the tests build with: GoogleTest, and Qt's private GUI headers, through which the
# GUI tests turn Qt's accessibility on as a running screen reader does.
TEST_PACKAGES=(libgtest-dev qt6-base-private-dev)

# What building the .deb (CPack with dpkg-shlibdeps) and checking the desktop entry and
# the AppStream file with the desktops' own validators need.
PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils appstream)

# Google Benchmark, for the benchmarks that the normal build compiles.
BENCH_PACKAGES=(libbenchmark-dev)

# clang with libFuzzer and the sanitizers' runtimes, for the fuzz targets.
FUZZ_PACKAGES=(clang libfuzzer-14-dev libclang-rt-14-dev)

# The real desktops of the end-to-end tests: X11 with openbox and an XEmbed tray; GNOME
# Shell and KWin on Wayland with XWayland, StatusNotifier trays (GNOME's AppIndicator
# extension, a panel of the test's own in Python) driven over D-Bus; the accessibility
# bus (at-spi2-core) and an AT-SPI client in Python (python3-pyatspi) for the system's
# /usr/bin/python3. iproute2: each desktop test brings up the loopback of the network
# namespace it runs in, alone (tests/e2e/isolated.sh).
# dunst: a real freedesktop notification server, light enough for the X11 and KWin tests; gjs
# runs GNOME Shell's own (org.gnome.Shell.Notifications), which gnome-shell does not pull in.
DESKTOP_PACKAGES=(xvfb openbox trayer xdotool x11-utils imagemagick iproute2
    gnome-shell gnome-shell-extension-appindicator kwin-wayland kwin-style-breeze xwayland
    dbus libglib2.0-bin python3-dbus python3-gi at-spi2-core python3-pyatspi dunst gjs)

# What scripts/bench measures with: whole programs, system calls, a desktop with a tray, and
# the accessibility bus with an AT-SPI client in Python.
MEASURE_PACKAGES=(hyperfine strace inotify-tools xvfb openbox trayer xdotool x11-utils
    dbus python3-gi at-spi2-core python3-pyatspi)

# What the Windows build and its tests need besides Qt for Windows (QT_WINDOWS_PACKAGES):
# MinGW-w64, GoogleTest's sources to build for it, Wine to run the tests, and the fonts
# the GUI tests draw with on Qt's offscreen platform, as on Linux. nsis: makensis, which
# makes the installer; imagemagick: draws the installer's pictures from the sun, and takes
# the screenshots its test compares them with; xvfb and xdotool: the X server and the
# keyboard of that test, where VOV answers its first-start prompt under Wine.
WINDOWS_PACKAGES=(make cmake g++-mingw-w64-x86-64-posix mingw-w64 googletest wine64
    fonts-liberation2 fonts-dejavu-core nsis imagemagick xvfb xdotool)

# The Windows desktop of the end-to-end test and the benchmark under Wine: an X server with
# a window manager showing Wine's virtual desktop, the mouse and keyboard, screenshots.
WINE_DESKTOP_PACKAGES=(xvfb openbox xdotool x11-utils imagemagick)

# What building Qt for Windows from Debian's source of the Qt installed needs (see
# scripts/build-qt-windows): dpkg-source to unpack and check it, the host Qt's tools and
# CMake packages, which the cross build runs, Ninja, and perl for Qt's header script.
QT_WINDOWS_PACKAGES=(dpkg-dev xz-utils cmake ninja-build perl g++-mingw-w64-x86-64-posix mingw-w64
    qt6-base-dev qt6-base-dev-tools)
