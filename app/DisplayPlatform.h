#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vov {

// Reads an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The Qt platform plugins to ask for, before the application object exists, when the
// user chose none: in a Wayland session that also offers an X server (XWayland), X11
// first, so the window goes where the program puts it (Wayland lets no client place its
// windows), and Wayland if the X server cannot be reached. Nothing when the user chose a
// platform (QT_QPA_PLATFORM, -platform) or the session is not Wayland.
std::optional<std::string> PreferredDisplayPlatform(const EnvironmentLookup& environment,
                                                    std::span<const char* const> arguments);

// The display server behind a Qt platform plugin, by the plugin's name
// (QGuiApplication::platformName()): X11 for xcb, Wayland for wayland and its variants
// (wayland-egl, wayland-brcm, ...), whatever the letter case; Other for the rest (Windows,
// macOS, offscreen, eglfs, ...).
enum class DisplayServer { X11, Wayland, Other };
DisplayServer DisplayServerOf(std::string_view platformName);

// Asks Qt for the preferred platform through QT_QPA_PLATFORM; call it before the
// application object is created.
void ChooseDisplayPlatform(int argc, const char* const* argv);

// The display that this start's windows go to, as Qt will pick it from the platform asked
// for (-platform, else QT_QPA_PLATFORM, else X11 when DISPLAY is set, else Wayland): for an
// X server "x11:" and its name without the screen ("x11::0" for ":0.0", "x11:host:10" for
// "host:10.0"), for a Wayland compositor "wayland:" and the path of its socket, for other
// platforms their name ("offscreen"); empty for none, and on Windows and macOS, where a
// program has one display. Two starts of one user show their windows to the same person
// only when they name the same display: another seat, remote or switched-to session has
// a display of its own.
std::string DisplayOfStart(const EnvironmentLookup& environment, std::span<const char* const> arguments);

// The same from this process's environment.
std::string DisplayOfStart(int argc, const char* const* argv);

}  // namespace vov
