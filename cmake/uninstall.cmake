# `make uninstall`: removes what the install put under VX_PREFIX, by the
# names the install gives them, so that it needs no build tree: the program,
# its plug-in and the shipped files of the program folder <prefix>/lib/vx4600/
# (those the guard of programfolder.cmake finds the program's), the command's
# link, the desktop entry and the MIME type; then refreshes the desktop's
# databases as the install does. Every other file stays where it is, named,
# and a folder goes only when it is empty. It follows no link: where the
# program folder, one of its data folders or Protocol/ is a link, it stays,
# named, and nothing is removed through it.
#
# Once the program folder is gone, so are the folders outside it that the
# install made (its record made-folders names them, and stays while the
# program folder holds anything else), each once it is empty: with the
# desktop's caches the refresh wrote there, where they are all such a folder
# holds, so that a database that still serves another program stays.
#
# In: VX_PREFIX, the install's prefix; VX_DATA, the shipped data/ folder.
include("${CMAKE_CURRENT_LIST_DIR}/programfolder.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/installfolders.cmake")

# Removes the files `ARGN` that the desktop's tools write into `folder`, and
# the folders they leave empty there, where these plain files are all the
# folder holds.
function(_vx_remove_generated folder)
  execute_process(COMMAND find "${folder}" -mindepth 1 ! -type d -printf "%y %P\\n"
    OUTPUT_VARIABLE found RESULT_VARIABLE failed)
  if(failed OR found MATCHES ";")
    return()
  endif()
  set(generated ${ARGN})
  list(TRANSFORM generated PREPEND "f ") # a plain file of that name
  string(REGEX MATCHALL "[^\n]+" entries "${found}")
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST generated)
      return()
    endif()
  endforeach()
  foreach(entry IN LISTS entries)
    string(SUBSTRING "${entry}" 2 -1 name)
    file(REMOVE "${folder}/${name}")
  endforeach()
  execute_process(COMMAND find "${folder}" -mindepth 1 -type d -empty -delete)
endfunction()

if("${VX_PREFIX}" STREQUAL "")
  message(FATAL_ERROR "The prefix to uninstall from is empty: name it (VX_PREFIX=/opt/vx).")
endif()

set(removed "")
set(folders "") # the program's folders, removed where empty, deepest first
set(folder "${VX_PREFIX}/lib/vx4600")
set(record "${folder}/made-folders")
set(made "")
vx_linked_folders("${folder}" links)
if(IS_DIRECTORY "${folder}" AND NOT folder IN_LIST links)
  vx_read_folder_record("${record}" made)
  vx_sort_program_folder("${VX_DATA}" "${folder}" programs stale others)
  list(TRANSFORM programs PREPEND "${folder}/")
  list(APPEND removed ${programs} "${folder}/vx4600")
  if(NOT "${folder}/Protocol" IN_LIST links)
    list(APPEND removed "${folder}/Protocol/ModBus Slave.dll")
  endif()
  foreach(dir IN LISTS VX_DATA_FOLDERS ITEMS Protocol)
    if(NOT "${folder}/${dir}" IN_LIST links)
      list(APPEND folders "${folder}/${dir}")
    endif()
  endforeach()
endif()
foreach(name share/applications/vx4600.desktop share/mime/packages/vx4600-project.xml)
  list(APPEND removed "${VX_PREFIX}/${name}")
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
  if(IS_SYMLINK "${path}" OR (EXISTS "${path}" AND NOT IS_DIRECTORY "${path}"))
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
    set(gone TRUE)
  endif()
endforeach()
if(NOT gone)
  message(STATUS "Nothing of the program is installed in ${VX_PREFIX}")
endif()

foreach(dir IN LISTS folders)
  execute_process(COMMAND rmdir "${dir}" ERROR_QUIET) # only where it is empty
endforeach()
set(left "")
if(folder IN_LIST links)
  set(left "  ${folder}\n")
elseif(IS_DIRECTORY "${folder}")
  execute_process(COMMAND find "${folder}" -mindepth 1 ! -type d -printf "  %p\\n" OUTPUT_VARIABLE left)
  string(REPLACE "  ${record}\n" "" left "${left}")
  if(left STREQUAL "")
    file(REMOVE "${record}")
    execute_process(COMMAND rmdir "${folder}" ERROR_QUIET)
  endif()
endif()
if(NOT left STREQUAL "")
  message(STATUS "Left in place, as they are not what the program installed:\n${left}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/desktopdatabases.cmake")

if(NOT EXISTS "${folder}" AND NOT IS_SYMLINK "${folder}")
  if("share/applications" IN_LIST made)
    _vx_remove_generated("${VX_PREFIX}/share/applications" mimeinfo.cache)
  endif()
  if("share/mime" IN_LIST made)
    _vx_remove_generated("${VX_PREFIX}/share/mime" XMLnamespaces aliases generic-icons globs globs2 icons magic
      mime.cache subclasses treemagic types version)
  endif()
  list(TRANSFORM made PREPEND "${VX_PREFIX}/")
  list(TRANSFORM made REPLACE "/\\.$" "") # the prefix itself
  list(REVERSE made)
  foreach(dir IN LISTS made)
    execute_process(COMMAND rmdir "${dir}" ERROR_QUIET)
  endforeach()
endif()
