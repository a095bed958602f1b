# VOV_OFFSCREEN_FONT_DIR: the fonts of the GUI tests on Windows, as the program sees the
# folder. Windows' own on Windows; under Wine, Liberation Sans (the grid's font wherever
# Segoe UI Symbol is missing) and DejaVu Sans (Qt's default), copied from Debian's
# fonts-liberation2 and fonts-dejavu-core into one folder, as the offscreen platform reads
# no subfolders.
if(CMAKE_HOST_WIN32)
    file(TO_CMAKE_PATH "$ENV{WINDIR}/Fonts" VOV_OFFSCREEN_FONT_DIR)
    return()
endif()

set(fonts)
foreach(font IN ITEMS liberation2/LiberationSans-Regular.ttf liberation2/LiberationSans-Bold.ttf
                      dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf)
    set(path /usr/share/fonts/truetype/${font})
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "${path} is missing: install fonts-liberation2 and fonts-dejavu-core")
    endif()
    list(APPEND fonts ${path})
endforeach()
set(folder ${CMAKE_CURRENT_BINARY_DIR}/offscreen-fonts)
file(COPY ${fonts} DESTINATION ${folder})
# Wine's drive Z: is the root of the host's files; Qt takes forward slashes, which CTest
# passes on unharmed.
set(VOV_OFFSCREEN_FONT_DIR "Z:${folder}")
