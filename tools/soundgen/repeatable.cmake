# Renders RECIPE again into OUT and fails unless the bytes equal the built clip EXPECTED.
execute_process(COMMAND "${SOUNDGEN}" "${RECIPE}" "${OUT}" RESULT_VARIABLE rendered)
if(NOT rendered EQUAL 0)
  message(FATAL_ERROR "soundgen failed on ${RECIPE}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECTED}"
                RESULT_VARIABLE differs)
file(REMOVE "${OUT}")
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${RECIPE} rendered to different bytes than ${EXPECTED}")
endif()
