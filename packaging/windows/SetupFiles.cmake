# The installer's list of files, from the folder that holds what it installs (cmake -P, called
# by CMakeLists.txt beside this file with STAGE and FILES_NSH). FILES_NSH defines
#     VOV_FILES         the files, relative to the installation folder, "|" between them:
#                       what an installation records, and later removes, and nothing else
#     VOV_LONGEST_FILE  the length of the longest of those names, which the installation
#                       folder's path must leave room for
#     InstallFiles      a macro that puts each file into $INSTDIR
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
if(NOT files)
    message(FATAL_ERROR "${STAGE} is empty")
endif()

set(install "")
set(names)
set(longest 0)
set(current_folder "<none yet>")
foreach(file IN LISTS files)
    # Names of DLLs and programs; anything else would need quoting for NSIS, and "|" parts them.
    if(NOT file MATCHES "^[A-Za-z0-9._+/-]+$")
        message(FATAL_ERROR "${file}: a name the installer's lists cannot hold")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL current_folder)
        if(folder)
            string(APPEND install "    SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        else()
            string(APPEND install "    SetOutPath \"$INSTDIR\"\n")
        endif()
        set(current_folder "${folder}")
    endif()
    string(REPLACE "$" "$$" source "${STAGE}/${file}")
    string(APPEND install "    File \"${source}\"\n")
    list(APPEND names "${windows_file}")
    string(LENGTH "${windows_file}" length)
    if(length GREATER longest)
        set(longest ${length})
    endif()
endforeach()
list(JOIN names "|" names)

file(WRITE ${FILES_NSH} "; Generated from ${STAGE}: the files the installer puts in.
!define VOV_FILES \"${names}\"
!define VOV_LONGEST_FILE ${longest}
!macro InstallFiles
${install}!macroend
")
