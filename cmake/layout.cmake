# The build's program folder: copies what data/ ships into VX_FOLDER's
# Device/, PreSetDText/ and PreSetReg/, once the guard found nothing there
# that the folder did not receive, and writes the folder's record.
# Run as: cmake -DVX_DATA=<data/> -DVX_FOLDER=<program folder> -P layout.cmake
include("${CMAKE_CURRENT_LIST_DIR}/programfolder.cmake")

vx_clear_program_folder("${VX_DATA}" "${VX_FOLDER}")
vx_shipped_files("${VX_DATA}" shipped)
foreach(name IN LISTS shipped)
  get_filename_component(dir "${VX_FOLDER}/${name}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${VX_DATA}/${name}" "${VX_FOLDER}/${name}" ONLY_IF_DIFFERENT)
  # The build takes a copy older than its source for out of date.
  file(TOUCH_NOCREATE "${VX_FOLDER}/${name}")
endforeach()
vx_write_record("${VX_DATA}" "${VX_FOLDER}")
