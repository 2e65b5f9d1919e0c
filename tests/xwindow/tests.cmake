# The main window under a real X server (./dev test provides Xvfb).
set(XWINDOW_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(xwindow_probe ${XWINDOW_DIR}/xwindow_probe.cpp)
target_link_libraries(xwindow_probe PRIVATE window graphics maths)
add_test(NAME xwindow.screen_ticks_error_box_ctrl_c
         COMMAND sh ${XWINDOW_DIR}/window_under_x.sh $<TARGET_FILE:xwindow_probe>)
# It takes the keyboard focus and the whole screen: alone.
set_tests_properties(xwindow.screen_ticks_error_box_ctrl_c PROPERTIES
  RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS xwindow
  ENVIRONMENT "QT_QPA_PLATFORM=xcb")
