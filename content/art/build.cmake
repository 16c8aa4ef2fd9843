# Rasterises every SVG under content/art/ into ${TESSAROLL_ASSET_DIR}/<resource path>.png and writes
# ${TESSAROLL_ASSET_DIR}/sprites.json, which tells the renderer each sprite's file and pixels per unit.
# An SVG's user unit is a hundredth of a world unit (world art) or one canvas pixel (UI/, Buttons/).
find_program(TESS_RSVG_CONVERT rsvg-convert REQUIRED)

set(TESS_ART_DIR "${CMAKE_CURRENT_LIST_DIR}")
file(GLOB_RECURSE TESS_ART_SOURCES CONFIGURE_DEPENDS "${TESS_ART_DIR}/*.svg")
list(SORT TESS_ART_SOURCES)

# The pickups are drawn at 3.6 world units and shown at 0.225 of that, and the backdrops are smooth
# full-screen gradients, so both get fewer texels to keep texture memory low; the rest is rasterised at 2x.
set(TESS_ART_PICKUPS BigBall SmallBall ThreeBall BigPaddle SmallPaddle FireBall LaserGun Magnet Speed)

set(TESS_ART_OUTPUTS)
set(TESS_ART_MANIFEST "{\n")
set(TESS_ART_SEPARATOR "")
foreach(svg IN LISTS TESS_ART_SOURCES)
  file(RELATIVE_PATH rel "${TESS_ART_DIR}" "${svg}")
  string(REGEX REPLACE "\\.svg$" "" resource "${rel}")
  get_filename_component(sprite_name "${resource}" NAME)

  if(resource MATCHES "^(UI|Buttons|Backgrounds)/")
    set(zoom 1)
    set(pixels_per_unit 100)
  elseif(resource MATCHES "^LevelObjects/" AND sprite_name IN_LIST TESS_ART_PICKUPS)
    set(zoom 0.5)
    set(pixels_per_unit 50)
  else()
    set(zoom 2)
    set(pixels_per_unit 200)
  endif()

  set(png "${TESSAROLL_ASSET_DIR}/${resource}.png")
  get_filename_component(png_dir "${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
    COMMAND ${TESS_RSVG_CONVERT} -z ${zoom} -f png -o "${png}" "${svg}"
    # Without row filters the pictures decode about twice as fast, for a quarter more bytes.
    COMMAND pngplain "${png}"
    DEPENDS "${svg}" pngplain
    COMMENT "Rasterising ${resource}"
    VERBATIM)
  list(APPEND TESS_ART_OUTPUTS "${png}")
  set_property(GLOBAL APPEND PROPERTY TESS_ASSET_FILES "${resource}.png")

  string(APPEND TESS_ART_MANIFEST
         "${TESS_ART_SEPARATOR}  \"${resource}\": {\"file\": \"${resource}.png\", \"pixelsPerUnit\": ${pixels_per_unit}}")
  set(TESS_ART_SEPARATOR ",\n")
endforeach()
string(APPEND TESS_ART_MANIFEST "\n}\n")

# Written at configure time (the glob re-runs configure when an SVG appears or goes); unchanged content
# leaves the file's time stamp alone.
file(CONFIGURE OUTPUT "${TESSAROLL_ASSET_DIR}/sprites.json" CONTENT "${TESS_ART_MANIFEST}" @ONLY)
set_property(GLOBAL APPEND PROPERTY TESS_ASSET_FILES sprites.json)

add_custom_target(tess_art ALL DEPENDS ${TESS_ART_OUTPUTS})
set_property(GLOBAL APPEND PROPERTY TESS_ASSET_TARGETS tess_art)
