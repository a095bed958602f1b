#include "DisplayPlatform.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace vov {

namespace {

bool IsSet(const EnvironmentLookup& environment, const char* name)
{
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

bool PlatformOnCommandLine(std::span<const char* const> arguments)
{
    // Qt takes the option with one dash or two.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument == "-platform" || argument == "--platform")
            return true;
    }
    return false;
}

// A plugin family's name, alone or followed by "-" and a variant, in any letter case.
bool OfFamily(std::string_view name, std::string_view family)
{
    if (name.size() < family.size() || (name.size() > family.size() && name[family.size()] != '-'))
        return false;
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
    if (IsSet(environment, "QT_QPA_PLATFORM") || PlatformOnCommandLine(arguments))
        return std::nullopt;
    const bool wayland =
        IsSet(environment, "WAYLAND_DISPLAY") || environment("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || !IsSet(environment, "DISPLAY"))
        return std::nullopt;
    return "xcb;wayland";
}

void ChooseDisplayPlatform(int argc, const char* const* argv)
{
#if defined(__unix__) && !defined(__APPLE__)
    const EnvironmentLookup environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    if (const auto platform = PreferredDisplayPlatform(environment, {argv, static_cast<std::size_t>(argc)}))
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
#else
    // Windows and macOS have one platform plugin each.
    (void)argc;
    (void)argv;
#endif
}

}  // namespace vov
