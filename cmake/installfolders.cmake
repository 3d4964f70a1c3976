# The folders of an install. CMake's file(INSTALL) makes a missing folder
# under the umask (3.25 does so also with
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS set), so the install makes its
# folders itself before it installs into them: 755, for every user whatever
# the caller's umask. A folder that was there before is the caller's to keep
# as it is; only root's install, which serves every user, opens it.
cmake_policy(VERSION 3.25)

# The folders an install may make outside its program folder, relative to its
# prefix ("." the prefix itself), each after the folder that holds it. The
# install records in the program folder those it made (its file made-folders),
# and the uninstall removes them again once they are empty.
set(VX_PREFIX_FOLDERS . bin lib share share/applications share/mime share/mime/packages)

# vx_make_folders(<path>...): makes each missing folder of each path, from
# the root down, 755, and adds it to the global property VX_MADE_FOLDERS.
function(vx_make_folders)
  foreach(path IN LISTS ARGN)
    string(REGEX MATCHALL "[^/]+" parts "${path}")
    if(IS_ABSOLUTE "${path}")
      set(at "")
    else()
      set(at ".")
    endif()
    foreach(part IN LISTS parts)
      set(at "${at}/${part}")
      if(NOT EXISTS "${at}" AND NOT IS_SYMLINK "${at}")
        execute_process(COMMAND mkdir -m 755 "${at}" RESULT_VARIABLE failed)
        if(failed)
          message(FATAL_ERROR "Cannot make the folder ${at}")
        endif()
        set_property(GLOBAL APPEND PROPERTY VX_MADE_FOLDERS "${at}")
      endif()
    endforeach()
  endforeach()
endfunction()

# vx_open_folders(<root> <name>...): where root runs it, gives every user read
# and search of each folder <root>/<name> that is a folder and no link, taking
# no bit away: so a folder of a system prefix that an earlier install made
# under a umask such as 077 is mended. A user's own folders stay as they are.
function(vx_open_folders root)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    return()
  endif()
  foreach(name IN LISTS ARGN)
    if(IS_DIRECTORY "${root}/${name}" AND NOT IS_SYMLINK "${root}/${name}")
      execute_process(COMMAND chmod go+rx "${root}/${name}")
    endif()
  endforeach()
endfunction()

# vx_read_folder_record(<record> <out>): the names of VX_PREFIX_FOLDERS that
# the record lists, into <out>; none where it is no plain file.
function(vx_read_folder_record record out)
  set(names "")
  execute_process(COMMAND test -f "${record}" -a -r "${record}" -a ! -h "${record}" RESULT_VARIABLE plain)
  if(plain EQUAL 0)
    file(STRINGS "${record}" lines)
    foreach(name IN LISTS VX_PREFIX_FOLDERS)
      if(name IN_LIST lines)
        list(APPEND names "${name}")
      endif()
    endforeach()
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# vx_write_folder_record(<prefix> <record>): records which of
# VX_PREFIX_FOLDERS under <prefix> this install made, and those the record
# of an earlier install names that are still folders.
function(vx_write_folder_record prefix record)
  get_property(made GLOBAL PROPERTY VX_MADE_FOLDERS)
  vx_read_folder_record("${record}" earlier)
  set(text "")
  foreach(name IN LISTS VX_PREFIX_FOLDERS)
    set(path "${prefix}")
    if(NOT name STREQUAL ".")
      string(APPEND path "/${name}")
    endif()
    # The path as vx_make_folders spells it.
    string(REGEX MATCHALL "[^/]+" parts "${path}")
    list(JOIN parts "/" path)
    set(path "/${path}")
    if(path IN_LIST made OR (name IN_LIST earlier AND IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}"))
      string(APPEND text "${name}\n")
    endif()
  endforeach()
  file(WRITE "${record}" "${text}")
  file(CHMOD "${record}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
