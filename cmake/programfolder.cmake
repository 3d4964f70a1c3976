# Lays out Device/, PreSetDText/ and PreSetReg/ of a program folder as a
# plain copy of the shipped data/ folder: the build's own program folder at
# every build (run with cmake -P), and the installed one (included by the
# install's rule). A file that differs from the shipped one in any way, a copy
# cut short included, is replaced. The user's devices and presets live in the
# user's folder, $XDG_DATA_HOME/vx4600/, which no layout touches.
#
# A program folder laid out by the earlier rule holds shipped.sha256, the
# version of each shipped file the folder last received, and the user's saves
# beside the shipped files. Before its first layout, every file there that the
# user changed or added is copied into the user's folder of whoever runs the
# layout, unless a file of that name is already there; then the record goes.
#
# In: VX_DATA, the shipped data/ folder; VX_FOLDER, the program folder (in the
# install, its path on the target machine); VX_INSTALL, set in the install:
# files go in by file(INSTALL), which stages them under DESTDIR and lists them
# in the install's manifest.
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

# The files of the three folders under `dir` into `out`, a path a line, in
# byte order; a failing listing stops the layout.
function(_vx_list_files dir out)
  set(_folders "")
  foreach(_f Device PreSetDText PreSetReg)
    if(IS_DIRECTORY "${dir}/${_f}")
      list(APPEND _folders ${_f})
    endif()
  endforeach()
  set(_files "")
  if(_folders)
    execute_process(COMMAND find ${_folders} "(" -type f -o -type l ")" -print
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

# The user's folder, as the program finds it.
if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
  set(_vx_user "$ENV{XDG_DATA_HOME}/vx4600")
else()
  set(_vx_user "$ENV{HOME}/.local/share/vx4600")
endif()

_vx_list_files("${VX_DATA}" _vx_shipped)
set(_vx_files "${_vx_shipped}")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  string(HEX "${_vx_file}" _vx_key)
  file(SHA256 "${VX_DATA}/${_vx_file}" _vx_ships_${_vx_key})
endwhile()

# The earlier layout: the user's files go to the user's folder first. A file
# whose name the user's folder already holds otherwise stays where it is, and
# so does the record, until the user moves or deletes one of the two.
set(_vx_left "")
if(EXISTS "${_vx_record}")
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

  _vx_list_files("${_vx_folder}" _vx_files)
  while(NOT _vx_files STREQUAL "")
    _vx_take_line(_vx_files _vx_file)
    set(_vx_from "${_vx_folder}/${_vx_file}")
    if(NOT EXISTS "${_vx_from}" OR IS_DIRECTORY "${_vx_from}")
      continue()
    endif()
    string(HEX "${_vx_file}" _vx_key)
    file(SHA256 "${_vx_from}" _vx_found)
    if(_vx_found STREQUAL "${_vx_ships_${_vx_key}}" OR _vx_found STREQUAL "${_vx_was_${_vx_key}}")
      continue() # as shipped, now or once
    endif()
    set(_vx_to "${_vx_user}/${_vx_file}")
    if(EXISTS "${_vx_to}")
      file(SHA256 "${_vx_to}" _vx_theirs)
      if(NOT _vx_theirs STREQUAL _vx_found)
        message(STATUS "Left in place: ${_vx_from} (changed or added by you; ${_vx_to} is there "
          "already and is read instead: move or delete one of the two)")
        string(APPEND _vx_left "${_vx_was_${_vx_key}}  ${_vx_file}\n")
        set(_vx_keep_${_vx_key} TRUE)
        continue()
      endif()
    else()
      get_filename_component(_vx_dir "${_vx_to}" DIRECTORY)
      file(MAKE_DIRECTORY "${_vx_dir}")
      # Copied whole or not at all: a cut copy would stand in for the file.
      file(COPY_FILE "${_vx_from}" "${_vx_user}/.moving")
      file(RENAME "${_vx_user}/.moving" "${_vx_to}")
      message(STATUS "Moved your ${_vx_file} to ${_vx_to}")
    endif()
    if(NOT DEFINED _vx_ships_${_vx_key})
      file(REMOVE "${_vx_from}")
    endif()
  endwhile()
endif()

# The shipped files, each replaced unless it is byte for byte the shipped one.
set(_vx_files "${_vx_shipped}")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  string(HEX "${_vx_file}" _vx_key)
  if(_vx_keep_${_vx_key})
    continue()
  endif()
  set(_vx_from "${VX_DATA}/${_vx_file}")
  set(_vx_to "${_vx_folder}/${_vx_file}")
  set(_vx_found "")
  if(EXISTS "${_vx_to}" AND NOT IS_DIRECTORY "${_vx_to}")
    file(SHA256 "${_vx_to}" _vx_found)
  endif()
  get_filename_component(_vx_dir "${VX_FOLDER}/${_vx_file}" DIRECTORY)
  if(NOT _vx_found STREQUAL "${_vx_ships_${_vx_key}}")
    file(REMOVE "${_vx_to}")
    if(NOT VX_INSTALL)
      file(MAKE_DIRECTORY "${_vx_dir}")
      file(COPY_FILE "${_vx_from}" "${_vx_to}")
    endif()
  endif()
  # The install lists every shipped file in its manifest, up to date or not.
  if(VX_INSTALL)
    file(INSTALL "${_vx_from}" DESTINATION "${_vx_dir}")
  endif()
endwhile()

if(_vx_left STREQUAL "")
  file(REMOVE "${_vx_record}")
else()
  file(WRITE "${_vx_record}" "${_vx_left}")
endif()
