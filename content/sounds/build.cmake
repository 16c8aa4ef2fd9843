# Sound effects (mono WAV) and music loops (Ogg Vorbis), synthesised by soundgen from the recipes
# beside this file into ${TESSAROLL_ASSET_DIR}/Sounds, one command per clip so they build in parallel.

block(SCOPE_FOR VARIABLES)
  set(sound
    Sfx/paddle Sfx/brick1 Sfx/brick2 Sfx/brick3 Sfx/brick4 Sfx/brickU Sfx/onOff1
    Sfx/bigBall Sfx/smallBall Sfx/threeBall Sfx/bigPaddle Sfx/smallPaddle Sfx/fireball
    Sfx/laserGunCol Sfx/magnet Sfx/lifeLost Sfx/gameOver Sfx/newBall Sfx/bulletInstantiate
    Sfx/bossHit Sfx/bossExp Sfx/clear Sfx/yes Sfx/no
    win yes brick2Col)
  set(music
    Music/menu Music/track1 Music/track2 Music/track3 Music/track4 Music/track5 Music/track6
    Music/track7 Music/track8 Music/track9)
  # Recipe kind -> clip format.
  set(format_sound wav)
  set(format_music ogg)

  set(outputs)
  set(clips)
  foreach(kind IN ITEMS sound music)
    foreach(name IN LISTS ${kind})
      set(recipe "${CMAKE_CURRENT_LIST_DIR}/${name}.${kind}")
      set(clip "Sounds/${name}.${format_${kind}}")
      if(NOT EXISTS "${recipe}")
        message(FATAL_ERROR "missing sound recipe ${recipe}")
      endif()
      add_custom_command(
        OUTPUT "${TESSAROLL_ASSET_DIR}/${clip}"
        COMMAND soundgen "${recipe}" "${TESSAROLL_ASSET_DIR}/${clip}"
        DEPENDS soundgen "${recipe}"
        COMMENT "Synthesising ${clip}"
        VERBATIM)
      list(APPEND outputs "${TESSAROLL_ASSET_DIR}/${clip}")
      list(APPEND clips "${clip}")
      set_property(GLOBAL APPEND PROPERTY TESS_ASSET_FILES "${clip}")
    endforeach()
  endforeach()

  add_custom_target(tess_sounds ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY TESS_ASSET_TARGETS tess_sounds)

  if(TARGET soundgen)
    # Run after a build: format, audibility, clipping, and seamless loops of every clip.
    add_test(NAME sounds_check COMMAND soundgen --check "${TESSAROLL_ASSET_DIR}" ${clips})

    # The same recipe must give the same bytes, or every build would churn the assets.
    foreach(pair IN ITEMS sound:Sfx/gameOver music:Music/menu)
      string(REPLACE ":" ";" pair "${pair}")
      list(GET pair 0 kind)
      list(GET pair 1 name)
      string(REPLACE "/" "_" test_name "sounds_repeatable_${name}")
      add_test(NAME ${test_name}
        COMMAND "${CMAKE_COMMAND}" "-DSOUNDGEN=$<TARGET_FILE:soundgen>"
                "-DRECIPE=${CMAKE_CURRENT_LIST_DIR}/${name}.${kind}"
                "-DEXPECTED=${TESSAROLL_ASSET_DIR}/Sounds/${name}.${format_${kind}}"
                "-DOUT=${CMAKE_CURRENT_BINARY_DIR}/${test_name}.${format_${kind}}"
                -P "${CMAKE_SOURCE_DIR}/tools/soundgen/repeatable.cmake")
    endforeach()
  endif()
endblock()
