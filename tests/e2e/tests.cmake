# The whole program in a real window under a private Xvfb, driven by xdotool.
if(TARGET analemma)
  add_test(NAME e2e_program
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/e2e.py $<TARGET_FILE:analemma>)
  set_tests_properties(e2e_program PROPERTIES TIMEOUT 600 LABELS e2e)
endif()
