# Sanitizers every target is built with, through the interface target vov_sanitizers:
# VOV_SANITIZE="address;undefined" for a test run under ASan and UBSan. Findings are never
# recovered from, so a test fails on the first one. VOV_BUILD_FUZZ adds libFuzzer's
# coverage instrumentation (clang only).
set(VOV_SANITIZE "" CACHE STRING "Sanitizers to build everything with, e.g. address;undefined")

add_library(vov_sanitizers INTERFACE)
set(vov_sanitizer_list ${VOV_SANITIZE})
if(VOV_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VOV_BUILD_FUZZ needs clang, for libFuzzer: set CMAKE_CXX_COMPILER=clang++")
    endif()
    list(APPEND vov_sanitizer_list fuzzer-no-link)
endif()

if(vov_sanitizer_list)
    if(MSVC)
        if(NOT vov_sanitizer_list STREQUAL "address")
            message(FATAL_ERROR "MSVC offers only VOV_SANITIZE=address")
        endif()
        target_compile_options(vov_sanitizers INTERFACE /fsanitize=address)
    else()
        list(JOIN vov_sanitizer_list "," vov_sanitizer_flags)
        target_compile_options(vov_sanitizers INTERFACE
            -fsanitize=${vov_sanitizer_flags} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(vov_sanitizers INTERFACE -fsanitize=${vov_sanitizer_flags})
    endif()
    # Every target from here on, the tests and the tools included.
    link_libraries(vov_sanitizers)
endif()
