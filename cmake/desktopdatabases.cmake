# Refreshes the desktop's MIME and application databases under VX_PREFIX
# where their tools are installed: after the install and the uninstall, which
# add and remove the document type and the desktop entry. A staged install
# (DESTDIR) leaves them to the target machine.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(_vx_update_mime update-mime-database)
  if(_vx_update_mime AND IS_DIRECTORY "${VX_PREFIX}/share/mime")
    execute_process(COMMAND "${_vx_update_mime}" "${VX_PREFIX}/share/mime")
  endif()
  find_program(_vx_update_desktop update-desktop-database)
  if(_vx_update_desktop AND IS_DIRECTORY "${VX_PREFIX}/share/applications")
    execute_process(COMMAND "${_vx_update_desktop}" "${VX_PREFIX}/share/applications")
  endif()
endif()
