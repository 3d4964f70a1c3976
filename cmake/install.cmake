# The install lays out the program folder as the build does, under
# <prefix>/lib/vx4600/, and links <prefix>/bin/vx4600 to its program: the
# program folder is the folder of the executable, found through the link.
set(VX_INSTALL_DIR lib/vx4600)

install(TARGETS vx4600 RUNTIME DESTINATION ${VX_INSTALL_DIR})
if(TARGET modbus_plugin)
  install(TARGETS modbus_plugin LIBRARY DESTINATION ${VX_INSTALL_DIR}/Protocol)
endif()
foreach(dir Device PreSetDText PreSetReg)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/${dir} DESTINATION ${VX_INSTALL_DIR})
endforeach()
install(CODE [[
  set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${_bin}")
  message(STATUS "Installing: ${_bin}/vx4600 -> ../lib/vx4600/vx4600")
  file(CREATE_LINK ../lib/vx4600/vx4600 "${_bin}/vx4600" SYMBOLIC)
]])

# The document type's registration with the desktop: installed, not written at
# start-up; the desktop's databases are refreshed where their tools are.
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600-project.xml DESTINATION share/mime/packages)
install(CODE [[
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return() # a staged install: the target machine refreshes its own
  endif()
  find_program(_update_mime update-mime-database)
  if(_update_mime)
    execute_process(COMMAND "${_update_mime}" "${CMAKE_INSTALL_PREFIX}/share/mime")
  endif()
  find_program(_update_desktop update-desktop-database)
  if(_update_desktop)
    execute_process(COMMAND "${_update_desktop}" "${CMAKE_INSTALL_PREFIX}/share/applications")
  endif()
]])
