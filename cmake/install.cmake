# The install lays out the program folder as the build does, under
# <prefix>/lib/vx4600/, and links <prefix>/bin/vx4600 to its program: the
# program folder is the folder of the executable, found through the link.
# What install(CODE) installs itself it adds to the install's manifest, which
# lists the paths on the target machine, without DESTDIR.
set(VX_INSTALL_DIR lib/vx4600)

install(TARGETS vx4600 RUNTIME DESTINATION ${VX_INSTALL_DIR})
if(TARGET modbus_plugin)
  install(TARGETS modbus_plugin LIBRARY DESTINATION ${VX_INSTALL_DIR}/Protocol)
endif()

# Device/, PreSetDText/ and PreSetReg/ hold what ships, laid out by the rule
# the build's program folder follows; the user's own devices and presets live
# in the user's folder, which the install, an update and an uninstall leave.
install(CODE "set(VX_DATA [[${PROJECT_SOURCE_DIR}/data]])
  set(VX_FOLDER \"\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}\")
  set(VX_INSTALL TRUE)
  include([[${PROJECT_SOURCE_DIR}/cmake/programfolder.cmake]])")

install(CODE [[
  set(_link "${CMAKE_INSTALL_PREFIX}/bin/vx4600")
  get_filename_component(_bin "$ENV{DESTDIR}${_link}" DIRECTORY)
  file(MAKE_DIRECTORY "${_bin}")
  message(STATUS "Installing: $ENV{DESTDIR}${_link} -> ../lib/vx4600/vx4600")
  file(CREATE_LINK ../lib/vx4600/vx4600 "$ENV{DESTDIR}${_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_link}")
]])

# The document type's registration with the desktop: installed, not written at
# start-up. `make uninstall` (uninstall.cmake) removes all the install puts
# here by these names.
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600-project.xml DESTINATION share/mime/packages)
install(CODE "set(VX_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  include([[${PROJECT_SOURCE_DIR}/cmake/desktopdatabases.cmake]])")
