# Runs the checker over a fixture with known faults and expects each of them to be reported.
execute_process(COMMAND ${CHECKER} --content ${FIXTURE}/content --assets ${FIXTURE}/assets --sources ${FIXTURE}/src
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "the checker passed a fixture full of faults:\n${out}")
endif()
foreach(expected
    "object \"Ghost\" is in no scene"
    "tag \"Undeclared\" is not declared"
    "tag \"AlsoUndeclared\" is used in a scene"
    "sprite \"LevelObjects/noSuchSprite\""
    "sound \"Sounds/Sfx/noSuchSound\""
    "scene \"No Such Scene\" is not in the build"
    "scene \"Broken\" does not load"
    "scene \"Level 40 Boss\": its bosses start with 0 hit points"
    "scene \"Level 9\": a switch level with numOfSwitches 3 and 2 switch(es) can never be won"
    "scene \"Level 10\": a diamond level with numOfDiamonds 4 and 0 diamond(s) can never be won"
    "scene \"Level 9\": \"S2\" plays the skeleton animation \"Off-On\", which it lacks"
    "scene \"Level 11\": \"Banner\" sets the animator flag \"isWinn\", which its Animator lacks"
    "levels \"Level 1\" and \"Level 2\" have the same layout"
    "contentcheck: 13 problem")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not report: ${expected}\n${out}")
  endif()
endforeach()
