# The asset pruning on a folder that lived through content changes: what is still made and what
# the level generator keeps stay, stale files and the folders they leave empty go.
#   cmake -DPRUNE=PruneAssets.cmake -DWORK=DIR -P PruneAssetsTest.cmake
cmake_minimum_required(VERSION 3.25)
set(assets "${WORK}/assets")
file(REMOVE_RECURSE "${WORK}")
set(made UI/button.png Sounds/Sfx/paddle.wav Sounds/Music/menu.ogg sprites.json)
set(generated scenes/levels/level006.json scenes/levels/scenes.index scenes/levels/levels.stamp
    content-index/scenes/menus/scenes.index)
set(stale UI/oldButton.png Sounds/Sfx/removed.wav Retired/Deep/old.png scenes/menus/main_menu.json)
foreach(file IN LISTS made generated stale)
  file(WRITE "${assets}/${file}" "x")
endforeach()
list(JOIN made "\n" lines)
file(WRITE "${WORK}/assets.list" "${lines}\n")

execute_process(COMMAND ${CMAKE_COMMAND} "-DASSET_DIR=${assets}" "-DLIST=${WORK}/assets.list"
                        "-DTOOL_FOLDERS=scenes/levels,content-index" -P "${PRUNE}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pruning failed: ${status}")
endif()
foreach(file IN LISTS made generated)
  if(NOT EXISTS "${assets}/${file}")
    message(FATAL_ERROR "pruning removed ${file}, which the build still makes")
  endif()
endforeach()
foreach(path IN LISTS stale ITEMS Retired scenes/menus)
  if(EXISTS "${assets}/${path}")
    message(FATAL_ERROR "pruning left ${path}, which nothing makes any more")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
