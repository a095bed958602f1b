# Warnings and platform switches every target of the project links through vov_options.
add_library(vov_options INTERFACE)
if(MSVC)
    target_compile_options(vov_options INTERFACE /W4 /utf-8 /permissive-)
    if(VOV_WARNINGS_AS_ERRORS)
        target_compile_options(vov_options INTERFACE /WX)
    endif()
else()
    target_compile_options(vov_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(VOV_WARNINGS_AS_ERRORS)
        target_compile_options(vov_options INTERFACE -Werror)
    endif()
endif()
# The Windows headers as every Windows source of the project expects them, whichever the
# compiler (MSVC, MinGW-w64): no min/max macros, no rarely used APIs, the wide-character API.
if(WIN32)
    target_compile_definitions(vov_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN UNICODE _UNICODE)
endif()
