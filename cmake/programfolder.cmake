# What a program folder's Device/, PreSetDText/ and PreSetReg/ hold, and the
# one guard before a build, an install or an uninstall replaces or removes a
# file there.
#
# A file there is the program's only where it is a plain file that can be
# read and is byte for byte what ships now (data/) or what the folder's
# record, shipped.sha256, says the folder received. Anything else (an edited
# or added file, a link, a file that cannot be read, a folder in a file's
# place) is never replaced, removed or moved. The program saves the user's
# devices and presets into the user's own folder, never here, and nothing
# here reckons where that folder is.
#
# Names are kept in CMake lists: a shipped name holds no ";", "[" or "]", and
# a record holding one is damaged.
#
# The guard follows no link: a name is one of the three folders and one file
# name in it, and where the program folder itself, one of its three folders
# or Protocol/ is a link, nothing is replaced or removed through it.
cmake_policy(VERSION 3.25)

set(VX_DATA_FOLDERS Device PreSetDText PreSetReg)

# The shipped files of `data`, relative to it ("Device/xCommunication.add"):
# each a file directly in its folder.
function(vx_shipped_files data out)
  set(files "")
  foreach(folder IN LISTS VX_DATA_FOLDERS)
    file(GLOB found LIST_DIRECTORIES true RELATIVE "${data}" "${data}/${folder}/*")
    list(APPEND files ${found})
  endforeach()
  foreach(file IN LISTS files)
    if(file MATCHES "[][;]" OR IS_DIRECTORY "${data}/${file}" OR NOT EXISTS "${data}/${file}")
      message(FATAL_ERROR "Cannot ship ${data}/${file}: a shipped file lies directly in its folder, "
        "can be read, and its name holds no \";\", \"[\" or \"]\"")
    endif()
  endforeach()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# `folder` without a trailing "/", into `out`.
function(_vx_folder_path folder out)
  string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The links among the program folder `folder` and its Device/, PreSetDText/,
# PreSetReg/ and Protocol/, into `out`: the folder alone where it is one.
function(vx_linked_folders folder out)
  _vx_folder_path("${folder}" folder)
  set(links "")
  if(IS_SYMLINK "${folder}")
    set(links "${folder}")
  else()
    foreach(dir IN LISTS VX_DATA_FOLDERS ITEMS Protocol)
      if(IS_SYMLINK "${folder}/${dir}")
        list(APPEND links "${folder}/${dir}")
      endif()
    endforeach()
  endif()
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# What stands at `path`, into `out`: the SHA-256 of a plain file that can be
# read, "none" where nothing is, else "other" (a link, a folder, a file that
# cannot be read).
function(_vx_hash_of path out)
  # if(EXISTS) is false for a file that cannot be read, and CMake cannot tell
  # a plain file from a pipe: test(1) can.
  execute_process(COMMAND test -f "${path}" -a -r "${path}" -a ! -h "${path}" RESULT_VARIABLE plain)
  if(plain EQUAL 0)
    file(SHA256 "${path}" sum)
    set(${out} "${sum}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND test -e "${path}" -o -h "${path}" RESULT_VARIABLE none)
  if(none EQUAL 0)
    set(${out} other PARENT_SCOPE)
  else()
    set(${out} none PARENT_SCOPE)
  endif()
endfunction()

# The record of `folder`, read as `record_sum` says it stands: the names it
# lists into `names`, their hashes into `sums`; both empty when it is missing
# or damaged.
function(_vx_read_record folder record_sum names sums)
  set(${names} "" PARENT_SCOPE)
  set(${sums} "" PARENT_SCOPE)
  if(record_sum STREQUAL "none" OR record_sum STREQUAL "other")
    return()
  endif()
  file(READ "${folder}/shipped.sha256" text)
  string(REPEAT "[0-9a-f]" 64 hash)
  list(JOIN VX_DATA_FOLDERS "|" folders)
  if(text MATCHES "[][;\\\\]" OR text MATCHES "(/|  )\\.\\.?(/|\n)" OR text MATCHES "//|/\n"
     OR NOT text MATCHES "^(${hash}  (${folders})/[^/\n]+\n)*$")
    return()
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(listed "")
  set(hashes "")
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 0 64 sum)
    string(SUBSTRING "${line}" 66 -1 name)
    list(APPEND hashes "${sum}")
    list(APPEND listed "${name}")
  endforeach()
  set(${names} "${listed}" PARENT_SCOPE)
  set(${sums} "${hashes}" PARENT_SCOPE)
endfunction()

# Sorts what a layout of `folder` from `data` may touch: each name that ships
# now or that the record lists, and the record. `programs`: the names of the
# program's files, the record last where it is a plain file;
# `stale`: those of them that are not what ships now (an earlier version's,
# or withdrawn); `others`: the paths held by anything else, a data folder or
# a record that is no plain one included.
function(vx_sort_program_folder data folder programs stale others)
  _vx_folder_path("${folder}" folder)
  vx_shipped_files("${data}" shipped)
  # A program folder that is a link, or no folder, is not the program's.
  _vx_hash_of("${folder}" what)
  if(IS_SYMLINK "${folder}" OR (NOT IS_DIRECTORY "${folder}" AND NOT what STREQUAL "none"))
    set(${programs} "" PARENT_SCOPE)
    set(${stale} "" PARENT_SCOPE)
    set(${others} "${folder}" PARENT_SCOPE)
    return()
  endif()
  set(theirs "")
  _vx_hash_of("${folder}/shipped.sha256" record_sum)
  if(record_sum STREQUAL "other")
    list(APPEND theirs "${folder}/shipped.sha256")
  endif()
  _vx_read_record("${folder}" "${record_sum}" received received_sums)
  set(names ${shipped} ${received})
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  foreach(dir IN LISTS VX_DATA_FOLDERS ITEMS Protocol)
    if(IS_SYMLINK "${folder}/${dir}" OR NOT IS_DIRECTORY "${folder}/${dir}")
      _vx_hash_of("${folder}/${dir}" what)
      if(NOT what STREQUAL "none")
        list(APPEND theirs "${folder}/${dir}")
        list(FILTER names EXCLUDE REGEX "^${dir}/")
      endif()
    endif()
  endforeach()
  set(mine "")
  set(old "")
  foreach(name IN LISTS names)
    set(now "")
    if(name IN_LIST shipped)
      file(SHA256 "${data}/${name}" now)
    endif()
    set(then "")
    list(FIND received "${name}" at)
    if(at GREATER -1)
      list(GET received_sums ${at} then)
    endif()
    _vx_hash_of("${folder}/${name}" sum)
    if(sum STREQUAL now OR sum STREQUAL then)
      list(APPEND mine "${name}")
      if(NOT sum STREQUAL now)
        list(APPEND old "${name}")
      endif()
    elseif(NOT sum STREQUAL "none")
      list(APPEND theirs "${folder}/${name}")
    endif()
  endforeach()
  if(NOT record_sum STREQUAL "none" AND NOT record_sum STREQUAL "other")
    list(APPEND mine shipped.sha256)
  endif()
  set(${programs} "${mine}" PARENT_SCOPE)
  set(${stale} "${old}" PARENT_SCOPE)
  set(${others} "${theirs}" PARENT_SCOPE)
endfunction()

# Readies `folder` for the files of `data`: stops, naming each, where a file
# that is not the program's stands where a shipped file goes or one the
# folder received was; else removes the program's files that do not ship as
# they are.
function(vx_clear_program_folder data folder)
  _vx_folder_path("${folder}" folder)
  vx_linked_folders("${folder}" links)
  if(NOT links STREQUAL "")
    list(JOIN links "\n  " paths)
    message(FATAL_ERROR "The program folder, or a folder in it, is a link, and this layout follows "
      "no link:\n  ${paths}\n"
      "Make it a folder of its own (move what it leads to in its place, or remove the link), then run "
      "the command again.")
  endif()
  vx_sort_program_folder("${data}" "${folder}" programs stale others)
  if(NOT others STREQUAL "")
    list(JOIN others "\n  " paths)
    message(FATAL_ERROR "These files in the program folder are not what it received, and this "
      "layout would replace or remove them:\n  ${paths}\n"
      "The program no longer keeps saves in the program folder: it saves your devices and presets "
      "into your own folder (see \"Your devices and presets\" in README.md). If a file is yours, "
      "move it there; else delete it. Then run the command again.")
  endif()
  foreach(name IN LISTS stale)
    file(REMOVE "${folder}/${name}")
  endforeach()
endfunction()

# Writes the record of `folder`: it received what `data` ships now.
function(vx_write_record data folder)
  vx_shipped_files("${data}" shipped)
  set(text "")
  foreach(name IN LISTS shipped)
    file(SHA256 "${data}/${name}" sum)
    string(APPEND text "${sum}  ${name}\n")
  endforeach()
  file(WRITE "${folder}/shipped.sha256" "${text}")
endfunction()
