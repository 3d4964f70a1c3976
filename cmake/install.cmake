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

# Device/, PreSetDText/ and PreSetReg/ are where the editors save the user's
# devices and presets. shipped.sha256 in the program folder records what each
# install shipped there: a later install replaces a file only while it is
# still as shipped, adds the shipped files missing, and keeps every other file.
set(_vx_data)
foreach(dir Device PreSetDText PreSetReg)
  file(GLOB _files RELATIVE ${PROJECT_SOURCE_DIR}/data CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/${dir}/*)
  list(APPEND _vx_data ${_files})
endforeach()
install(CODE "set(_vx_data_from [[${PROJECT_SOURCE_DIR}/data]])
  set(_vx_data [[${_vx_data}]])" CODE [[
  set(_folder "${CMAKE_INSTALL_PREFIX}/lib/vx4600")
  set(_record "${_folder}/shipped.sha256")
  set(_was)
  if(EXISTS "$ENV{DESTDIR}${_record}")
    file(STRINGS "$ENV{DESTDIR}${_record}" _was)
  endif()
  set(_now)
  foreach(_file IN LISTS _vx_data)
    set(_to "${_folder}/${_file}")
    file(SHA256 "${_vx_data_from}/${_file}" _shipped)
    string(APPEND _now "${_shipped}  ${_file}\n")
    set(_install TRUE)
    if(EXISTS "$ENV{DESTDIR}${_to}")
      file(SHA256 "$ENV{DESTDIR}${_to}" _found)
      list(FIND _was "${_found}  ${_file}" _as_shipped)
      if(NOT _found STREQUAL _shipped AND _as_shipped EQUAL -1)
        set(_install FALSE)
      endif()
    endif()
    if(_install)
      get_filename_component(_dir "${_to}" DIRECTORY)
      file(INSTALL "${_vx_data_from}/${_file}" DESTINATION "${_dir}")
    else()
      message(STATUS "Keeping: $ENV{DESTDIR}${_to}")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_to}")
    endif()
  endforeach()
  message(STATUS "Installing: $ENV{DESTDIR}${_record}")
  file(WRITE "$ENV{DESTDIR}${_record}" "${_now}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_record}")
]])

install(CODE [[
  set(_link "${CMAKE_INSTALL_PREFIX}/bin/vx4600")
  get_filename_component(_bin "$ENV{DESTDIR}${_link}" DIRECTORY)
  file(MAKE_DIRECTORY "${_bin}")
  message(STATUS "Installing: $ENV{DESTDIR}${_link} -> ../lib/vx4600/vx4600")
  file(CREATE_LINK ../lib/vx4600/vx4600 "$ENV{DESTDIR}${_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_link}")
]])

# The document type's registration with the desktop: installed, not written at
# start-up; the desktop's databases are refreshed where their tools are, except
# in a staged install (DESTDIR), where the target machine refreshes its own.
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600-project.xml DESTINATION share/mime/packages)
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    find_program(_update_mime update-mime-database)
    if(_update_mime)
      execute_process(COMMAND "${_update_mime}" "${CMAKE_INSTALL_PREFIX}/share/mime")
    endif()
    find_program(_update_desktop update-desktop-database)
    if(_update_desktop)
      execute_process(COMMAND "${_update_desktop}" "${CMAKE_INSTALL_PREFIX}/share/applications")
    endif()
  endif()
]])
