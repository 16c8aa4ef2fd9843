# Proves that every level of the build can be won: the headless runner's auto-player plays each
# level scene under content/levels/ and must report a win.
file(GLOB levels "${CONTENT_DIR}/levels/*.json")
set(failures "")
foreach(file IN LISTS levels)
  file(READ "${file}" doc)
  string(JSON scene ERROR_VARIABLE no_scene GET "${doc}" scene)
  if(no_scene)
    continue()
  endif()
  execute_process(COMMAND ${SIM} --level "${scene}" --seed 1 --max-seconds 1800
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out MATCHES "\"won\":true")
    string(APPEND failures "  ${scene} (${file}): ${out}${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "levels the auto-player could not win:\n${failures}")
endif()
