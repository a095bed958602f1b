/*
 * Decides which Qt platform plugin to ask for and names, as a string, the display that the
 * program's windows go to. The decisions depend only on an environment lookup and an argument list
 * handed in; the overloads that take argc and argv connect them to the real process on Unix and
 * decide nothing elsewhere. ChooseDisplayPlatform stores its decision in QT_QPA_PLATFORM, the same
 * variable that DisplayOfStart consults after the command line.
 */
#include "DisplayPlatform.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vov {

namespace {

// A variable set to the empty string counts as not set.
bool IsSet(const EnvironmentLookup& environment, const char* name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

// The value of one of Qt's options (given with one dash or two, "-platform" for instance).
std::optional<std::string> QtOption(std::span<const char* const> arguments, std::string_view option)
{
    // Starts at 1 because argument 0 is the program's own name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i] ? arguments[i] : "";
        // Drops one dash of two, so "--platform" and "-platform" both match the option
        // "-platform".
        if (argument.starts_with("--"))
            argument.remove_prefix(1);
        // An option given last, with no value after it, yields an empty string and not nullopt:
        // PreferredDisplayPlatform still counts it as the user's choice, and DisplayOfStart does
        // not fall back to the environment.
        if (argument == option)
            return std::string(i + 1 < arguments.size() && arguments[i + 1] ? arguments[i + 1] : "");
    }
    return std::nullopt;
}

std::optional<std::string> PlatformOnCommandLine(std::span<const char* const> arguments)
{
    return QtOption(arguments, "-platform");
}

#if defined(__unix__) && !defined(__APPLE__)
EnvironmentLookup ProcessEnvironment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}
#endif

// "host:display.screen" as "x11:host:display"; "unix" is the local host's other name.
std::string XDisplayName(std::string_view name)
{
    // The last colon separates the display, so "host:10.0" splits into "host" and "10.0".
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return "x11:" + std::string(name);
    std::string_view host = name.substr(0, colon);
    std::string_view display = name.substr(colon + 1);
    // Without a dot, find gives npos and substr keeps the whole display number.
    display = display.substr(0, display.find('.'));
    // "unix:0.0" and ":0" thus both become "x11::0" and compare equal.
    if (host == "unix")
        host = {};
    return "x11:" + std::string(host) + ":" + std::string(display);
}

std::string WaylandDisplayName(const EnvironmentLookup& environment)
{
    std::string socket = environment("WAYLAND_DISPLAY").value_or("");
    if (socket.empty())
        socket = "wayland-0";  // where Wayland clients look without it
    // An absolute path is used as it stands; "wayland-1" with a runtime directory of
    // "/run/user/1000" gives "wayland:/run/user/1000/wayland-1".
    if (socket.front() != '/')
        socket = environment("XDG_RUNTIME_DIR").value_or("") + "/" + socket;
    return "wayland:" + socket;
}

// A plugin family's name, alone or followed by "-" and a variant, in any letter case.
bool OfFamily(std::string_view name, std::string_view family)
{
    // The character after the family is read only when the name is longer: "wayland-egl" belongs
    // to "wayland", "waylandx" does not.
    if (name.size() < family.size() || (name.size() > family.size() && name[family.size()] != '-'))
        return false;
    // Only the name is lowered, so the family must be passed in lower case.
    for (std::size_t i = 0; i < family.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != family[i])
            return false;
    return true;
}

}  // namespace

DisplayServer DisplayServerOf(std::string_view platformName)
{
    if (OfFamily(platformName, "xcb"))
        return DisplayServer::X11;
    if (OfFamily(platformName, "wayland"))
        return DisplayServer::Wayland;
    return DisplayServer::Other;
}

std::optional<std::string> PreferredDisplayPlatform(const EnvironmentLookup& environment,
                                                    std::span<const char* const> arguments)
{
    if (IsSet(environment, "QT_QPA_PLATFORM") || PlatformOnCommandLine(arguments).has_value())
        return std::nullopt;
    const bool wayland =
        IsSet(environment, "WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == "wayland";
    // Without an X server to prefer, Qt is left to its own choice.
    if (!wayland || !IsSet(environment, "DISPLAY"))
        return std::nullopt;
    return "xcb;wayland";
}

void ChooseDisplayPlatform(int argc, const char* const* argv)
{
#if defined(__unix__) && !defined(__APPLE__)
    const EnvironmentLookup environment = ProcessEnvironment();
    // A value comes back only when the variable is unset or empty; the overwrite flag is needed to
    // replace an empty one.
    if (const auto platform = PreferredDisplayPlatform(environment, {argv, static_cast<std::size_t>(argc)}))
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
#else
    // Windows and macOS have one platform plugin each.
    (void)argc;
    (void)argv;
#endif
}

std::string DisplayOfStart(const EnvironmentLookup& environment, std::span<const char* const> arguments)
{
    std::string platform = PlatformOnCommandLine(arguments).value_or(environment("QT_QPA_PLATFORM").value_or(""));
    // Qt takes the first plugin of a list that loads; the options after ':' do not matter.
    platform = platform.substr(0, platform.find(';'));
    // Cut after the list, so "xcb:option;wayland" ends as "xcb".
    platform = platform.substr(0, platform.find(':'));
    // Qt's X11 platform takes its server from -display before DISPLAY.
    const std::string display = QtOption(arguments, "-display").value_or(environment("DISPLAY").value_or(""));
    // With no platform asked for, a display name wins over Wayland, and having neither gives the
    // empty string.
    if (platform.empty()) {
        if (!display.empty())
            return XDisplayName(display);
        return IsSet(environment, "WAYLAND_DISPLAY") ? WaylandDisplayName(environment) : std::string();
    }
    switch (DisplayServerOf(platform)) {
    case DisplayServer::X11: return display.empty() ? std::string() : XDisplayName(display);
    case DisplayServer::Wayland: return WaylandDisplayName(environment);
    case DisplayServer::Other: break;
    }
    // Lowered so that two starts spelling the platform differently, "Offscreen" and "offscreen",
    // name the same display.
    for (char& c : platform)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return platform;
}

std::string DisplayOfStart(int argc, const char* const* argv)
{
#if defined(__unix__) && !defined(__APPLE__)
    return DisplayOfStart(ProcessEnvironment(), {argv, static_cast<std::size_t>(argc)});
#else
    // One display per session (Windows keeps each session's stations apart by itself).
    (void)argc;
    (void)argv;
    return {};
#endif
}

}  // namespace vov
