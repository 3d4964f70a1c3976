# Refreshes the desktop's MIME and application databases under VX_PREFIX
# where their tools are installed: after the install and the uninstall, which
# add and remove the document type and the desktop entry. A staged install
# (DESTDIR) leaves them to the target machine.
#
# The databases serve every user whatever the caller's umask: the tools run
# under umask 022, and where root runs them a folder of the MIME database that
# an earlier run left closed to the others is opened to them (read and
# search, no bit taken away).
#
# In: VX_PREFIX; VX_DATABASES, the databases' folders under it to refresh
# (share/mime, share/applications), both where it is not set: the uninstall
# leaves out one that lies through a link or holds one.
include("${CMAKE_CURRENT_LIST_DIR}/installfolders.cmake")
if(NOT DEFINED VX_DATABASES)
  set(VX_DATABASES share/mime share/applications)
endif()
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(_vx_update_mime update-mime-database)
  if(_vx_update_mime AND "share/mime" IN_LIST VX_DATABASES AND IS_DIRECTORY "${VX_PREFIX}/share/mime")
    execute_process(COMMAND sh -c "umask 022; exec \"$0\" \"$@\"" "${_vx_update_mime}" "${VX_PREFIX}/share/mime")
    file(GLOB _vx_mime_folders LIST_DIRECTORIES true RELATIVE "${VX_PREFIX}/share/mime" "${VX_PREFIX}/share/mime/*")
    vx_open_folders("${VX_PREFIX}/share/mime" ${_vx_mime_folders})
  endif()
  find_program(_vx_update_desktop update-desktop-database)
  if(_vx_update_desktop AND "share/applications" IN_LIST VX_DATABASES
     AND IS_DIRECTORY "${VX_PREFIX}/share/applications")
    execute_process(COMMAND sh -c "umask 022; exec \"$0\" \"$@\"" "${_vx_update_desktop}"
      "${VX_PREFIX}/share/applications")
  endif()
endif()
