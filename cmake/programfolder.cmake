# Lays out Device/, PreSetDText/ and PreSetReg/ of a program folder as a
# plain copy of the shipped data/ folder: the build's own program folder at
# every build (run with cmake -P), and the installed one (included by the
# install's rule). The uninstall (uninstall.cmake) empties the folder by the
# same rule.
#
# The program saves the user's devices and presets into the user's folder,
# $XDG_DATA_HOME/vx4600/, never into the program folder. A file found there
# that is not byte for byte what ships now is the user's: an earlier version
# kept the user's saves beside the shipped files, and an earlier uninstall left
# them. Each is copied into the user's folder of whoever runs the layout, and
# only once the copy is whole there is it replaced or removed. Where the
# user's folder holds another file of that name, the file stays where it is,
# and every layout says so until the user moves or deletes one of the two.
#
# The record shipped.sha256 names the version of each shipped file that the
# folder last received, as sha256sum writes it: a file still as it shipped
# then is no user's, and is replaced or removed without a copy, so that an
# update or a change of data/ carries no earlier shipped file into the user's
# folder. Without the record, every file not as shipped now is the user's.
#
# In: VX_DATA, the shipped data/ folder; VX_FOLDER, the program folder (in the
# install and the uninstall, its path on the target machine); VX_INSTALL, set
# in the install: files go in by file(INSTALL), which stages them under DESTDIR
# and lists them in the install's manifest; VX_UNINSTALL, set in the uninstall:
# the user's files are carried over as in a layout, and then the program folder
# goes, but for what stayed in place. Out: VX_LEFT, the files left in place.
#
# Paths are handled one at a time as text, never as a CMake list, so that a
# name may hold any character but a newline (spaces, brackets, semicolons).
cmake_policy(VERSION 3.25)

set(_vx_root "")
if(VX_INSTALL)
  set(_vx_root "$ENV{DESTDIR}")
endif()
set(_vx_folder "${_vx_root}${VX_FOLDER}")
set(_vx_record "${_vx_folder}/shipped.sha256")
# Temporary names of this run's own: two layouts at once never share one.
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef _vx_run)
set(_vx_stage "${_vx_folder}/.layout-${_vx_run}")

# Takes the first line of the text in `lines` into `line`, without its newline.
macro(_vx_take_line lines line)
  string(FIND "${${lines}}" "\n" _vx_end)
  if(_vx_end EQUAL -1)
    set(${line} "${${lines}}")
    set(${lines} "")
  else()
    string(SUBSTRING "${${lines}}" 0 ${_vx_end} ${line})
    math(EXPR _vx_end "${_vx_end} + 1")
    string(SUBSTRING "${${lines}}" ${_vx_end} -1 ${lines})
  endif()
endmacro()

# The files and links under `dir`, or under its `folders` only, into `out`, a
# path a line, in byte order; a failing listing stops the layout.
function(_vx_list_files dir out)
  set(_folders "")
  foreach(_f ${ARGN})
    if(IS_DIRECTORY "${dir}/${_f}")
      list(APPEND _folders ${_f})
    endif()
  endforeach()
  set(_files "")
  if(_folders OR NOT ARGN)
    if(NOT ARGN)
      set(_folders .)
    endif()
    execute_process(COMMAND find ${_folders} "(" -type f -o -type l ")" -print
      COMMAND sed "s|^\\./||"
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C sort
      WORKING_DIRECTORY "${dir}" OUTPUT_VARIABLE _files RESULTS_VARIABLE _results)
    foreach(_result IN LISTS _results)
      if(NOT _result STREQUAL "0")
        message(FATAL_ERROR "Cannot list the files of ${dir}")
      endif()
    endforeach()
  endif()
  set(${out} "${_files}" PARENT_SCOPE)
endfunction()

# The user's folder, as the program finds it: an XDG_DATA_HOME that is no
# absolute path is ignored.
if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
  set(_vx_user "$ENV{XDG_DATA_HOME}/vx4600")
elseif(IS_ABSOLUTE "$ENV{HOME}")
  set(_vx_user "$ENV{HOME}/.local/share/vx4600")
else()
  set(_vx_user "") # none: the user's files stay in place
endif()

set(_vx_data_folders Device PreSetDText PreSetReg)
_vx_list_files("${VX_DATA}" _vx_shipped ${_vx_data_folders})
set(_vx_files "${_vx_shipped}")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  string(HEX "${_vx_file}" _vx_key)
  file(SHA256 "${VX_DATA}/${_vx_file}" _vx_ships_${_vx_key})
endwhile()

set(_vx_has_record FALSE)
if(EXISTS "${_vx_record}")
  set(_vx_has_record TRUE)
  file(READ "${_vx_record}" _vx_lines)
  while(NOT _vx_lines STREQUAL "")
    _vx_take_line(_vx_lines _vx_line)
    if(_vx_line MATCHES "^([0-9a-f]+)  ")
      string(LENGTH "${CMAKE_MATCH_0}" _vx_at)
      string(SUBSTRING "${_vx_line}" ${_vx_at} -1 _vx_file)
      string(HEX "${_vx_file}" _vx_key)
      set(_vx_was_${_vx_key} "${CMAKE_MATCH_1}")
    endif()
  endwhile()
endif()

# Copies `from` whole to `to` (folder made) through a temporary name of this
# run's, as a file its owner can write; the copy takes the place only where no
# file of that name is there yet. `result` is 0, NO_REPLACE or an error.
function(_vx_copy_new from to result)
  get_filename_component(_dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  set(_temp "${_dir}/.moving-${_vx_run}")
  file(COPY_FILE "${from}" "${_temp}" RESULT _r)
  if(_r STREQUAL "0")
    file(CHMOD "${_temp}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(RENAME "${_temp}" "${to}" NO_REPLACE RESULT _r)
  endif()
  file(REMOVE "${_temp}")
  set(${result} "${_r}" PARENT_SCOPE)
endfunction()

# Every file of the program folder that is not byte for byte a shipped one
# goes, once a copy of the user's is whole in the user's folder.
set(VX_LEFT "")
_vx_list_files("${_vx_folder}" _vx_files ${_vx_data_folders})
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  set(_vx_from "${_vx_folder}/${_vx_file}")
  string(HEX "${_vx_file}" _vx_key)
  set(_vx_found "")
  if(EXISTS "${_vx_from}" AND NOT IS_DIRECTORY "${_vx_from}")
    file(SHA256 "${_vx_from}" _vx_found)
  endif()
  if(_vx_found STREQUAL "${_vx_ships_${_vx_key}}" AND NOT IS_SYMLINK "${_vx_from}")
    if(NOT VX_UNINSTALL)
      continue() # as shipped
    endif()
  elseif(IS_SYMLINK "${_vx_from}" OR _vx_found STREQUAL "${_vx_was_${_vx_key}}")
    # A link, which holds no save (a save writes the file it leads to, which
    # stays as it is), or a file as an earlier version shipped it.
  else()
    set(_vx_to "${_vx_user}/${_vx_file}")
    if(_vx_user STREQUAL "")
      set(_vx_to "the user's folder")
      set(_vx_copied "HOME names none")
    else()
      _vx_copy_new("${_vx_from}" "${_vx_to}" _vx_copied)
    endif()
    if(NOT _vx_copied STREQUAL "0" AND EXISTS "${_vx_to}")
      file(SHA256 "${_vx_to}" _vx_theirs)
      if(_vx_theirs STREQUAL _vx_found)
        set(_vx_copied 0) # the user's folder holds it already
      endif()
    endif()
    if(_vx_copied STREQUAL "NO_REPLACE")
      message(STATUS "Left in place: ${_vx_from} (changed or added by you; ${_vx_to} is there "
        "already and is read instead: move or delete one of the two)")
    elseif(NOT _vx_copied STREQUAL "0")
      message(STATUS "Left in place: ${_vx_from} (changed or added by you; it could not be copied "
        "to ${_vx_to}: ${_vx_copied})")
    endif()
    if(NOT _vx_copied STREQUAL "0")
      set(_vx_keep_${_vx_key} TRUE)
      string(APPEND VX_LEFT "${_vx_file}\n")
      continue()
    endif()
    if(DEFINED _vx_ships_${_vx_key} AND NOT _vx_has_record)
      message(STATUS "Moved your ${_vx_file} to ${_vx_to} (changed by you, or as an earlier version "
        "shipped it: then delete the copy, and the shipped one is read)")
    else()
      message(STATUS "Moved your ${_vx_file} to ${_vx_to}")
    endif()
  endif()
  file(REMOVE "${_vx_from}")
endwhile()

if(VX_UNINSTALL)
  # The program folder goes, but for the files left in place.
  if(VX_LEFT STREQUAL "")
    file(REMOVE_RECURSE "${_vx_folder}")
  else()
    _vx_list_files("${_vx_folder}" _vx_files)
    while(NOT _vx_files STREQUAL "")
      _vx_take_line(_vx_files _vx_file)
      string(HEX "${_vx_file}" _vx_key)
      if(NOT _vx_keep_${_vx_key})
        file(REMOVE "${_vx_folder}/${_vx_file}")
      endif()
    endwhile()
    execute_process(COMMAND find . -depth -type d -empty -delete WORKING_DIRECTORY "${_vx_folder}")
  endif()
  return()
endif()

# The shipped files, each copied in unless it is there as shipped: whole, under
# a temporary name first, so that no copy cut short stands in for it.
set(_vx_files "${_vx_shipped}")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  string(HEX "${_vx_file}" _vx_key)
  if(_vx_keep_${_vx_key})
    continue()
  endif()
  set(_vx_to "${_vx_folder}/${_vx_file}")
  get_filename_component(_vx_dir "${_vx_file}" DIRECTORY)
  if(NOT EXISTS "${_vx_to}")
    # file(COPY) keeps the shipped file's time, so file(INSTALL) takes the
    # copy for up to date.
    file(COPY "${VX_DATA}/${_vx_file}" DESTINATION "${_vx_stage}/${_vx_dir}")
    get_filename_component(_vx_name "${_vx_file}" NAME)
    file(MAKE_DIRECTORY "${_vx_folder}/${_vx_dir}")
    file(RENAME "${_vx_stage}/${_vx_dir}/${_vx_name}" "${_vx_to}")
  endif()
  # The install lists every shipped file in its manifest.
  if(VX_INSTALL)
    file(INSTALL "${VX_DATA}/${_vx_file}" DESTINATION "${VX_FOLDER}/${_vx_dir}")
  endif()
endwhile()
file(REMOVE_RECURSE "${_vx_stage}")

# The record of what the folder received, written whole or not at all.
set(_vx_lines "")
set(_vx_files "${_vx_shipped}")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  string(HEX "${_vx_file}" _vx_key)
  if(NOT _vx_keep_${_vx_key})
    string(APPEND _vx_lines "${_vx_ships_${_vx_key}}  ${_vx_file}\n")
  endif()
endwhile()
file(WRITE "${_vx_record}.${_vx_run}" "${_vx_lines}")
file(RENAME "${_vx_record}.${_vx_run}" "${_vx_record}")
if(VX_INSTALL)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${VX_FOLDER}/shipped.sha256")
endif()
