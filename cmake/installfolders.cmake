# The folders of an install, for every user whatever the caller's umask.
# CMake's file(INSTALL) makes a missing folder under the umask (3.25 does so
# also with CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS set), so the install
# makes its folders itself before it installs into them.
cmake_policy(VERSION 3.25)

# vx_make_folders(<path>...): makes each missing folder of each path, from
# the root down, 755.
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
      endif()
    endforeach()
  endforeach()
endfunction()

# vx_open_folders(<root> <name>...): gives every user read and search of each
# folder <root>/<name> that is a folder and no link, taking no bit away: so
# a folder that an earlier install made under a umask such as 077 is mended.
function(vx_open_folders root)
  foreach(name IN LISTS ARGN)
    if(IS_DIRECTORY "${root}/${name}" AND NOT IS_SYMLINK "${root}/${name}")
      execute_process(COMMAND chmod go+rx "${root}/${name}")
    endif()
  endforeach()
endfunction()
