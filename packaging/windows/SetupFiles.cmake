# The installer's two lists, from the folder that holds what it installs (cmake -P, called
# by CMakeLists.txt beside this file with STAGE, FILES_NSH and UNFILES_NSH):
# FILES_NSH puts each file of STAGE into $INSTDIR, UNFILES_NSH takes each away again, and
# then the folders it made when they are empty: so the uninstaller removes exactly what the
# installer put, whatever else the folder holds.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "${STAGE} is empty")
endif()

set(install "; Generated from ${STAGE}: the files the installer puts in.\n")
set(uninstall "; Generated from ${STAGE}: the files the uninstaller takes away.\n")
set(folders)
set(current_folder "<none yet>")
foreach(file IN LISTS files)
    # Names of DLLs and programs; anything else would need quoting for NSIS.
    if(NOT file MATCHES "^[A-Za-z0-9._+/-]+$")
        message(FATAL_ERROR "${file}: a name the installer's lists cannot hold")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder)
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        else()
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        endif()
        set(current_folder "${folder}")
        # The folder and those above it, which SetOutPath makes.
        while(folder)
            string(REPLACE "/" "\\" windows_folder "${folder}")
            list(APPEND folders "${windows_folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
    endif()
    string(REPLACE "$" "$$" source "${STAGE}/${file}")
    string(APPEND install "File \"${source}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()

# Deepest first, so that a folder is empty when its turn comes.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(APPEND uninstall "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()

file(WRITE ${FILES_NSH} "${install}")
file(WRITE ${UNFILES_NSH} "${uninstall}")
