# The games-service identifiers are account data: they live in gpgs.json and are compiled into
# GPGSIds as constants, so a build for another account only changes this file.
set(TESS_GPGS_FILE "${CMAKE_CURRENT_LIST_DIR}/gpgs.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TESS_GPGS_FILE}")
file(READ "${TESS_GPGS_FILE}" TESS_GPGS_JSON)

set(TESS_GPGS_NAMES
  leaderboard_highest_level leaderboard_highest_score
  achievement_first_blood achievement_what_a_pain_in_the_neck achievement_keep_em_coming
  achievement_hasta_la_vista_baby achievement_youre_gonna_need_a_bigger_boat
  achievement_i_love_the_smell_of_napalm_in_the_morning achievement_terminated
  achievement_im_not_bad_im_just_drawn_that_way achievement_theyll_never_take_our_freedom
  achievement_didnt_i_promise_you_fireworks achievement_youve_just_been_erased
  achievement_the_world_is_yours)

set(TESS_GPGS_LINES "// Generated from content/settings/gpgs.json; do not edit.\n")
foreach(name IN LISTS TESS_GPGS_NAMES)
  string(JSON value ERROR_VARIABLE error GET "${TESS_GPGS_JSON}" ${name})
  if(error)
    message(FATAL_ERROR "content/settings/gpgs.json: no identifier for ${name}")
  endif()
  if(NOT value MATCHES "^[A-Za-z0-9_.-]+$")
    message(FATAL_ERROR "content/settings/gpgs.json: ${name} is not an identifier: ${value}")
  endif()
  string(APPEND TESS_GPGS_LINES "TESS_GPGS_ID(${name}, \"${value}\")\n")
endforeach()

set(TESS_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${TESS_GENERATED_DIR}/game/services/GPGSIdsValues.inc" CONTENT "${TESS_GPGS_LINES}" @ONLY)
target_include_directories(tess_game PRIVATE "${TESS_GENERATED_DIR}")
