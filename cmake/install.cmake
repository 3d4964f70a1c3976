# The install lays out the program folder as the build does, under
# <prefix>/lib/vx4600/, and links <prefix>/bin/vx4600 to its program: the
# program folder is the folder of the executable, found through the link.
# What install(CODE) installs itself it adds to the install's manifest, which
# lists the paths on the target machine, without DESTDIR.
set(VX_INSTALL_DIR lib/vx4600)

# Device/, PreSetDText/ and PreSetReg/ hold what ships, guarded as the build's
# (programfolder.cmake): the install stops before it installs anything where
# it would replace or remove a file the folder did not receive. The component
# program_folder is these rules alone.
set(VX_INSTALLED_FOLDER "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}")
install(CODE "include([[${PROJECT_SOURCE_DIR}/cmake/programfolder.cmake]])
  vx_clear_program_folder([[${VX_DATA_DIR}]] \"${VX_INSTALLED_FOLDER}\")" COMPONENT program_folder)
install(DIRECTORY ${VX_DATA_FOLDER_PATHS} DESTINATION ${VX_INSTALL_DIR} COMPONENT program_folder)
install(CODE "vx_write_record([[${VX_DATA_DIR}]] \"${VX_INSTALLED_FOLDER}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}/shipped.sha256\")"
  COMPONENT program_folder)

install(TARGETS vx4600 RUNTIME DESTINATION ${VX_INSTALL_DIR})
if(TARGET modbus_plugin)
  install(TARGETS modbus_plugin LIBRARY DESTINATION ${VX_INSTALL_DIR}/Protocol)
endif()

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
