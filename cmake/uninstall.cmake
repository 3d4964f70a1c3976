# `make uninstall`: removes what the install put under VX_PREFIX, by the
# names the install gives them, so that it needs no build tree: the program,
# its plug-in and the shipped files of the program folder <prefix>/lib/vx4600/
# (those the guard of programfolder.cmake finds the program's), the command's
# link, the desktop entry and the MIME type; then refreshes the desktop's
# databases as the install does. Every other file stays where it is, named,
# and a folder goes only when it is empty. It follows no link below the
# prefix: where a folder on the way from the prefix to what it would remove
# or refresh is a link (the program folder, one of its data folders or
# Protocol/, or a folder of the prefix such as share/, moved elsewhere and
# linked), that stays, named, and nothing is removed, emptied or refreshed
# through the link. A database that holds a link (a media folder of
# share/mime, an entry of share/applications) is not refreshed either, as
# the desktop's tools rewrite and delete through it: it stays as it is,
# named with the link.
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

# The first link on the way from the prefix to <prefix>/<name>, that path
# itself included, into `out`; empty where there is none.
function(_vx_link_on_the_way name out)
  string(REGEX MATCHALL "[^/]+" parts "${name}")
  set(at "${VX_PREFIX}")
  foreach(part IN LISTS parts)
    string(APPEND at "/${part}")
    if(IS_SYMLINK "${at}")
      set(${out} "${at}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The first link inside the folder <prefix>/<name>, at any depth, into
# `out`; empty where there is none. A link in a folder the caller may not
# read stays unseen, as it does to the desktop's tools, which list a folder
# to rewrite it.
function(_vx_link_inside name out)
  set(found "")
  if(IS_DIRECTORY "${VX_PREFIX}/${name}")
    execute_process(COMMAND find "${VX_PREFIX}/${name}" -mindepth 1 -type l -print -quit
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Adds <prefix>/<name>, where something is there and the list does not name
# it yet, to the list `through` of what is left as `link` leads to it or is it.
macro(_vx_leave_through name link)
  string(FIND "\n${through}" "\n  ${VX_PREFIX}/${name}: " _vx_named)
  if(_vx_named EQUAL -1 AND (EXISTS "${VX_PREFIX}/${name}" OR IS_SYMLINK "${VX_PREFIX}/${name}"))
    if("${link}" STREQUAL "${VX_PREFIX}/${name}")
      string(APPEND through "  ${link}: a link\n")
    else()
      string(APPEND through "  ${VX_PREFIX}/${name}: through the link ${link}\n")
    endif()
  endif()
endmacro()

# Adds `value` to the list `list` where no folder on the way from the prefix
# to <prefix>/<way>, that path included, is a link; else <prefix>/<name> to
# `through`.
macro(_vx_add_unless_linked list value name way)
  _vx_link_on_the_way("${way}" _vx_link)
  if(_vx_link STREQUAL "")
    list(APPEND ${list} "${value}")
  else()
    _vx_leave_through("${name}" "${_vx_link}")
  endif()
endmacro()

# Adds the file <prefix>/<name> to the list `removed` where no folder on the
# way to it is a link, else to `through`.
macro(_vx_remove_unless_linked name)
  get_filename_component(_vx_dir "${name}" DIRECTORY)
  _vx_add_unless_linked(removed "${VX_PREFIX}/${name}" "${name}" "${_vx_dir}")
endmacro()

if("${VX_PREFIX}" STREQUAL "")
  message(FATAL_ERROR "The prefix to uninstall from is empty: name it (VX_PREFIX=/opt/vx).")
endif()

string(REGEX REPLACE "(.)/+$" "\\1" VX_PREFIX "${VX_PREFIX}")

set(removed "")
set(through "") # what stays as a link leads to it, a line each
set(folders "") # the program's folders, removed where empty, deepest first
set(folder "${VX_PREFIX}/lib/vx4600")
set(record "${folder}/made-folders")
set(made "")
_vx_link_on_the_way(lib/vx4600 folder_link)
if(NOT folder_link STREQUAL "")
  _vx_leave_through(lib/vx4600 "${folder_link}")
elseif(IS_DIRECTORY "${folder}")
  vx_linked_folders("${folder}" links)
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
  _vx_remove_unless_linked("${name}")
endforeach()
# The command is removed only where it is the install's link.
if(IS_SYMLINK "${VX_PREFIX}/bin/vx4600")
  file(READ_SYMLINK "${VX_PREFIX}/bin/vx4600" target)
  if(target STREQUAL "../lib/vx4600/vx4600")
    _vx_remove_unless_linked(bin/vx4600)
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
if(NOT gone AND through STREQUAL "")
  message(STATUS "Nothing of the program is installed in ${VX_PREFIX}")
endif()

foreach(dir IN LISTS folders)
  execute_process(COMMAND rmdir "${dir}" ERROR_QUIET) # only where it is empty
endforeach()
set(left "")
if(folder_link STREQUAL "" AND IS_DIRECTORY "${folder}")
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
# The desktop's databases are refreshed where no link lies on the way to
# them or inside them: through one, another program's files would be
# rewritten or deleted.
set(VX_DATABASES "")
foreach(name share/mime share/applications)
  set(reached "")
  _vx_add_unless_linked(reached "${name}" "${name}" "${name}")
  if(NOT reached STREQUAL "")
    _vx_link_inside("${name}" link)
    if(link STREQUAL "")
      list(APPEND VX_DATABASES "${name}")
    else()
      string(APPEND through "  ${VX_PREFIX}/${name}: holds the link ${link}\n")
    endif()
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/desktopdatabases.cmake")

# The folders the install made, once the program folder is gone, deepest
# first; none through a link, nor emptied of the caches through one.
if(NOT EXISTS "${folder}" AND NOT IS_SYMLINK "${folder}")
  _vx_link_on_the_way(share/applications link)
  if("share/applications" IN_LIST made AND link STREQUAL "")
    _vx_remove_generated("${VX_PREFIX}/share/applications" mimeinfo.cache)
  endif()
  _vx_link_on_the_way(share/mime link)
  if("share/mime" IN_LIST made AND link STREQUAL "")
    _vx_remove_generated("${VX_PREFIX}/share/mime" XMLnamespaces aliases generic-icons globs globs2 icons magic
      mime.cache subclasses treemagic types version)
  endif()
  list(REVERSE made)
  foreach(name IN LISTS made)
    _vx_link_on_the_way("${name}" link)
    if(name STREQUAL ".")
      execute_process(COMMAND rmdir "${VX_PREFIX}" ERROR_QUIET) # the prefix itself
    elseif(link STREQUAL "")
      execute_process(COMMAND rmdir "${VX_PREFIX}/${name}" ERROR_QUIET)
    else()
      _vx_leave_through("${name}" "${link}")
    endif()
  endforeach()
endif()
if(NOT through STREQUAL "")
  message(STATUS "Left in place, as the uninstall follows no link below the prefix:\n${through}")
endif()
