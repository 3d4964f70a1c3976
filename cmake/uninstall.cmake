# `make uninstall`: removes what the install put under VX_PREFIX, by the
# names the install gives them, so that it needs no build tree: the program
# folder <prefix>/lib/vx4600/, the command's link, the desktop entry and the
# MIME type; then refreshes the desktop's databases as the install does. The
# user's files of an earlier layout are carried into the user's folder first,
# as a layout does (programfolder.cmake); the user's folder is never changed
# otherwise.
#
# In: VX_PREFIX, the install's prefix; VX_DATA, the shipped data/ folder.
cmake_policy(VERSION 3.25)

set(VX_FOLDER "${VX_PREFIX}/lib/vx4600")
if(IS_DIRECTORY "${VX_FOLDER}")
  set(VX_UNINSTALL TRUE)
  include("${CMAKE_CURRENT_LIST_DIR}/programfolder.cmake")
  if(VX_LEFT STREQUAL "")
    message(STATUS "Removed: ${VX_FOLDER}")
  else()
    message(STATUS "Removed: ${VX_FOLDER}, but for the files of yours left in place")
  endif()
endif()

# The command is removed only where it is the install's link.
set(_vx_link "${VX_PREFIX}/bin/vx4600")
if(IS_SYMLINK "${_vx_link}")
  file(READ_SYMLINK "${_vx_link}" _vx_target)
  if(_vx_target STREQUAL "../lib/vx4600/vx4600")
    file(REMOVE "${_vx_link}")
    message(STATUS "Removed: ${_vx_link}")
  endif()
endif()
foreach(_vx_file share/applications/vx4600.desktop share/mime/packages/vx4600-project.xml)
  if(EXISTS "${VX_PREFIX}/${_vx_file}")
    file(REMOVE "${VX_PREFIX}/${_vx_file}")
    message(STATUS "Removed: ${VX_PREFIX}/${_vx_file}")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/desktopdatabases.cmake")
