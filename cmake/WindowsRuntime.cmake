# MinGW-w64 builds: the DLLs the programs load, put beside them in the build's bin/ as an
# installed program has them, so that every program of the build (the tests too) runs
# there as it would once installed, under Wine or on Windows. MSVC builds deploy with
# windeployqt instead (packaging/CMakeLists.txt).
#
# VOV_WINDOWS_RUNTIME_DLLS: MinGW's runtime, which the programs and Qt's DLLs share.
# VOV_WINDOWS_QT_DLLS, VOV_WINDOWS_QT_PLUGINS: what vov.exe loads of Qt; the plugins as
# "folder/file" pairs of Qt's plugin folders (platforms/qwindows.dll ...).

# g++ names its own runtime's DLLs; winpthread comes with MinGW-w64's libraries.
set(VOV_WINDOWS_RUNTIME_DLLS)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND VOV_WINDOWS_RUNTIME_DLLS "${path}")
endforeach()

set(VOV_WINDOWS_QT_DLLS)
set(VOV_WINDOWS_QT_PLUGINS)
set(copies)
if(VOV_BUILD_GUI)
    foreach(module IN ITEMS Core Gui Widgets)
        list(APPEND VOV_WINDOWS_QT_DLLS $<TARGET_FILE:Qt6::${module}>)
    endforeach()
    # The Windows platform and style; the PNG icons need no image format plugin.
    set(VOV_WINDOWS_QT_PLUGINS
        platforms Qt6::QWindowsIntegrationPlugin
        styles Qt6::QWindowsVistaStylePlugin)
    set(test_plugins)
    if(VOV_BUILD_TESTS)
        # The GUI tests run on the offscreen platform, as on Linux.
        find_package(Qt6 REQUIRED COMPONENTS Test)
        set(test_plugins platforms Qt6::QOffscreenIntegrationPlugin)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::Test> ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endif()
    foreach(dll IN LISTS VOV_WINDOWS_QT_DLLS)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    endforeach()
    set(plugins ${VOV_WINDOWS_QT_PLUGINS} ${test_plugins})
    while(plugins)
        list(POP_FRONT plugins folder plugin)
        list(APPEND copies
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different
                $<TARGET_FILE:${plugin}> ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder})
    endwhile()
endif()

add_custom_target(vov_windows_runtime
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VOV_WINDOWS_RUNTIME_DLLS} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    ${copies}
    COMMENT "Copying the MinGW runtime and Qt's DLLs and plugins into bin/"
    VERBATIM
)
# Every program links vov_options: building one brings the DLLs along.
add_dependencies(vov_options vov_windows_runtime)
