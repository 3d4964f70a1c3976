# `make uninstall`: removes what the install put under VX_PREFIX, by the
# names the install gives them, so that it needs no build tree: the program,
# its plug-in and the shipped files of the program folder <prefix>/lib/vx4600/
# (those the guard of programfolder.cmake finds the program's), the command's
# link, the desktop entry and the MIME type; then refreshes the desktop's
# databases as the install does. Every other file stays where it is, named,
# and a folder goes only when it is empty.
#
# In: VX_PREFIX, the install's prefix; VX_DATA, the shipped data/ folder.
include("${CMAKE_CURRENT_LIST_DIR}/programfolder.cmake")

set(removed "")
set(folder "${VX_PREFIX}/lib/vx4600")
if(IS_DIRECTORY "${folder}")
  vx_sort_program_folder("${VX_DATA}" "${folder}" programs stale others)
  list(TRANSFORM programs PREPEND "${folder}/")
  list(APPEND removed ${programs})
endif()
foreach(name lib/vx4600/vx4600 "lib/vx4600/Protocol/ModBus Slave.dll"
        share/applications/vx4600.desktop share/mime/packages/vx4600-project.xml)
  if(NOT IS_DIRECTORY "${VX_PREFIX}/${name}")
    list(APPEND removed "${VX_PREFIX}/${name}")
  endif()
endforeach()
# The command is removed only where it is the install's link.
if(IS_SYMLINK "${VX_PREFIX}/bin/vx4600")
  file(READ_SYMLINK "${VX_PREFIX}/bin/vx4600" target)
  if(target STREQUAL "../lib/vx4600/vx4600")
    list(APPEND removed "${VX_PREFIX}/bin/vx4600")
  endif()
endif()

set(gone FALSE)
foreach(path IN LISTS removed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
    set(gone TRUE)
  endif()
endforeach()
if(NOT gone)
  message(STATUS "Nothing of the program is installed in ${VX_PREFIX}")
endif()

if(IS_DIRECTORY "${folder}")
  list(TRANSFORM VX_DATA_FOLDERS PREPEND "${folder}/" OUTPUT_VARIABLE dirs)
  foreach(dir IN LISTS dirs ITEMS "${folder}/Protocol" "${folder}")
    if(NOT IS_SYMLINK "${dir}")
      execute_process(COMMAND rmdir "${dir}" ERROR_QUIET) # only where it is empty
    endif()
  endforeach()
endif()
if(IS_DIRECTORY "${folder}")
  execute_process(COMMAND find "${folder}" -mindepth 1 ! -type d -printf "  %p\\n" OUTPUT_VARIABLE left)
  if(NOT left STREQUAL "")
    message(STATUS "Left in place, as they are not what the program installed:\n${left}")
  endif()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/desktopdatabases.cmake")
