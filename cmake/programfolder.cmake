# Lays out Device/, PreSetDText/ and PreSetReg/ of a program folder from the
# shipped data/ folder: the build's own program folder at every build (run
# with cmake -P), and the installed one (included by the install's rule).
#
# These folders are the user's too: the editors save devices and presets
# there. shipped.sha256 in the program folder records, as sha256sum writes it,
# the version of each shipped file the folder last received. A shipped file is
#  - put in when missing;
#  - brought up to date while it is byte for byte the shipped one or the one
#    recorded (the user left it as shipped);
#  - kept otherwise, as the user changed it; the line says so when another
#    version ships now than the one recorded.
# Files the user added are never looked at.
#
# In: VX_DATA, the shipped data/ folder; VX_FOLDER, the program folder (in the
# install, its path on the target machine); VX_INSTALL, set in the install:
# files go in by file(INSTALL), which stages them under DESTDIR and lists them
# in the install's manifest with the record. A kept file is never listed, so
# an uninstall by the manifest leaves it.
#
# Paths are handled one at a time as text, never as a CMake list, so that a
# name may hold any character but a newline (spaces, brackets, semicolons).
cmake_policy(VERSION 3.25)

set(_vx_root "")
set(_vx_again "build again")
if(VX_INSTALL)
  set(_vx_root "$ENV{DESTDIR}")
  set(_vx_again "install again")
endif()
set(_vx_record "${VX_FOLDER}/shipped.sha256")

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

# The record's lines "<sha256>  <path>", by the path's bytes in hex.
set(_vx_lines "")
if(EXISTS "${_vx_root}${_vx_record}")
  file(READ "${_vx_root}${_vx_record}" _vx_lines)
endif()
while(NOT _vx_lines STREQUAL "")
  _vx_take_line(_vx_lines _vx_line)
  if(_vx_line MATCHES "^([0-9a-f]+)  ")
    string(LENGTH "${CMAKE_MATCH_0}" _vx_at)
    string(SUBSTRING "${_vx_line}" ${_vx_at} -1 _vx_file)
    string(HEX "${_vx_file}" _vx_key)
    set(_vx_was_${_vx_key} "${CMAKE_MATCH_1}")
  endif()
endwhile()

# The shipped files, a path a line, in byte order.
execute_process(COMMAND find Device PreSetDText PreSetReg -type f
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C sort
  WORKING_DIRECTORY "${VX_DATA}" OUTPUT_VARIABLE _vx_files RESULT_VARIABLE _vx_failed)
if(_vx_failed)
  message(FATAL_ERROR "Cannot list the shipped files of ${VX_DATA}")
endif()

set(_vx_now "")
while(NOT _vx_files STREQUAL "")
  _vx_take_line(_vx_files _vx_file)
  set(_vx_from "${VX_DATA}/${_vx_file}")
  set(_vx_to "${VX_FOLDER}/${_vx_file}")
  file(SHA256 "${_vx_from}" _vx_shipped)
  string(HEX "${_vx_file}" _vx_key)
  set(_vx_recorded "${_vx_was_${_vx_key}}")
  set(_vx_take TRUE)
  if(EXISTS "${_vx_root}${_vx_to}")
    file(SHA256 "${_vx_root}${_vx_to}" _vx_found)
    if(NOT _vx_found STREQUAL _vx_shipped AND NOT _vx_found STREQUAL _vx_recorded)
      set(_vx_take FALSE)
    endif()
  endif()

  if(_vx_take)
    get_filename_component(_vx_dir "${_vx_to}" DIRECTORY)
    if(VX_INSTALL)
      file(INSTALL "${_vx_from}" DESTINATION "${_vx_dir}")
    else()
      file(MAKE_DIRECTORY "${_vx_dir}")
      file(COPY_FILE "${_vx_from}" "${_vx_to}" ONLY_IF_DIFFERENT)
    endif()
    string(APPEND _vx_now "${_vx_shipped}  ${_vx_file}\n")
  elseif(_vx_recorded STREQUAL _vx_shipped)
    message(STATUS "Keeping: ${_vx_root}${_vx_to}")
    string(APPEND _vx_now "${_vx_shipped}  ${_vx_file}\n")
  else()
    # The record keeps the version this file last received, so the line
    # comes back at every layout until the user takes the shipped one.
    message(STATUS "Keeping: ${_vx_root}${_vx_to} (changed here; another version of it ships now: "
      "to take that one, delete this file and ${_vx_again})")
    if(NOT _vx_recorded STREQUAL "")
      string(APPEND _vx_now "${_vx_recorded}  ${_vx_file}\n")
    endif()
  endif()
endwhile()

if(VX_INSTALL)
  message(STATUS "Installing: ${_vx_root}${_vx_record}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_vx_record}")
endif()
file(WRITE "${_vx_root}${_vx_record}" "${_vx_now}")
