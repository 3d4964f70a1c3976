# The install lays out the program folder as the build does, under
# <prefix>/lib/vx4600/, and links <prefix>/bin/vx4600 to its program: the
# program folder is the folder of the executable, found through the link.
# What install(CODE) installs itself it adds to the install's manifest, which
# lists the paths on the target machine, without DESTDIR.
#
# It serves every user whatever the umask: the folders it makes are 755
# (installfolders.cmake), its files 644 and the program 755, the records
# included. Root's install also opens to every user each folder it installs
# into that an earlier install left closed to them; a user's changes no
# folder it did not make.
set(VX_INSTALL_DIR lib/vx4600)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(VX_INSTALL_ROOT "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}")

# Device/, PreSetDText/ and PreSetReg/ hold what ships, guarded as the build's
# (programfolder.cmake): the install stops before it installs anything where
# it would replace or remove a file the folder did not receive, or where the
# program folder or a folder in it is a link. The component program_folder is
# these rules alone.
set(VX_INSTALLED_FOLDER "${VX_INSTALL_ROOT}/${VX_INSTALL_DIR}")
install(CODE "if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"\")
    message(FATAL_ERROR \"The prefix to install into is empty: name it (--prefix /opt/vx).\")
  endif()
  include([[${PROJECT_SOURCE_DIR}/cmake/programfolder.cmake]])
  include([[${PROJECT_SOURCE_DIR}/cmake/installfolders.cmake]])
  vx_clear_program_folder([[${VX_DATA_DIR}]] \"${VX_INSTALLED_FOLDER}\")
  foreach(_dir IN LISTS VX_DATA_FOLDERS)
    vx_make_folders(\"${VX_INSTALLED_FOLDER}/\${_dir}\")
  endforeach()" COMPONENT program_folder)
# File by file: install(DIRECTORY) would set the mode of a folder that is
# there already.
foreach(_dir IN LISTS VX_DATA_FOLDERS)
  set(_files ${VX_SHIPPED})
  list(FILTER _files INCLUDE REGEX "^${_dir}/")
  list(TRANSFORM _files PREPEND ${VX_DATA_DIR}/)
  if(_files)
    install(FILES ${_files} DESTINATION ${VX_INSTALL_DIR}/${_dir} COMPONENT program_folder)
  endif()
endforeach()
install(CODE "vx_write_record([[${VX_DATA_DIR}]] \"${VX_INSTALLED_FOLDER}\")
  file(CHMOD \"${VX_INSTALLED_FOLDER}/shipped.sha256\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}/shipped.sha256\")
  vx_open_folders(\"${VX_INSTALLED_FOLDER}\" . \${VX_DATA_FOLDERS})"
  COMPONENT program_folder)

install(CODE "include([[${PROJECT_SOURCE_DIR}/cmake/installfolders.cmake]])
  vx_make_folders(\"${VX_INSTALLED_FOLDER}/Protocol\" \"${VX_INSTALL_ROOT}/bin\"
    \"${VX_INSTALL_ROOT}/share/applications\" \"${VX_INSTALL_ROOT}/share/mime/packages\")")
install(TARGETS vx4600 RUNTIME DESTINATION ${VX_INSTALL_DIR})
if(TARGET modbus_plugin)
  # A library the program loads, no program: 644, as Debian ships one.
  install(TARGETS modbus_plugin LIBRARY DESTINATION ${VX_INSTALL_DIR}/Protocol
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

install(CODE [[
  set(_link "${CMAKE_INSTALL_PREFIX}/bin/vx4600")
  message(STATUS "Installing: $ENV{DESTDIR}${_link} -> ../lib/vx4600/vx4600")
  file(CREATE_LINK ../lib/vx4600/vx4600 "$ENV{DESTDIR}${_link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_link}")
]])

# The document type's registration with the desktop: installed, not written at
# start-up. `make uninstall` (uninstall.cmake) removes all the install puts
# here by these names.
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/shell/vx4600-project.xml DESTINATION share/mime/packages)

# Root's install opens the folders it put a file into, and those between
# them and the prefix (the prefix, named by hand, stays as it is). The record
# of the folders it made outside the program folder is for the uninstall on
# this machine: a staged install writes none.
install(CODE "vx_open_folders(\"${VX_INSTALL_ROOT}\" bin lib ${VX_INSTALL_DIR} ${VX_INSTALL_DIR}/Protocol
    share share/applications share/mime share/mime/packages)
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    vx_write_folder_record(\"\${CMAKE_INSTALL_PREFIX}\" \"\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}/made-folders\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DIR}/made-folders\")
  endif()
  set(VX_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  include([[${PROJECT_SOURCE_DIR}/cmake/desktopdatabases.cmake]])")
