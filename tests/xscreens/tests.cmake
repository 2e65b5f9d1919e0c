# The screen under real X servers: the dialog beside the title page on small
# screens, a held key, a change of the screen's size (each starts its own).
set(XSCREENS_DIR ${CMAKE_CURRENT_LIST_DIR})
if(TARGET analemma_app)
  add_executable(screens_probe ${XSCREENS_DIR}/screens_probe.cpp)
  target_link_libraries(screens_probe PRIVATE analemma_app)
  function(xscreens_test name)
    add_test(NAME xscreens.${name}
             COMMAND python3 ${XSCREENS_DIR}/screens_x.py $<TARGET_FILE:screens_probe> ${ARGN})
    set_tests_properties(xscreens.${name} PROPERTIES
      TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS xscreens ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  endfunction()
  xscreens_test(dialog_1024x768 dialog 1024x768)
  xscreens_test(dialog_1366x768 dialog 1366x768)
  xscreens_test(dialog_3840x2160 dialog 3840x2160)
  xscreens_test(held_key held-key)
  xscreens_test(resize resize)
endif()
