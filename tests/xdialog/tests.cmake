# The input dialog in a real X window (a private Xvfb without a window
# manager), answered with xdotool's key strokes and mouse clicks.
set(XDIALOG_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(test_xdialog ${XDIALOG_DIR}/xdialog_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/screen_qt.cpp)
target_include_directories(test_xdialog PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_xdialog PRIVATE dialog graphics window GTest::gtest)
add_test(NAME xdialog COMMAND sh ${XDIALOG_DIR}/run_xvfb.sh $<TARGET_FILE:test_xdialog>)
set_tests_properties(xdialog PROPERTIES
  TIMEOUT 300 LABELS xdialog
  ENVIRONMENT "QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation")
