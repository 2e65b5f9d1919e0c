# The layout tests once more on the desktop's own platform, in a process
# whose desktop asks for a scale of 200 % (a 1920 x 1080 screen then has a
# window of 960 x 540 of its units): the other screen tests run on the
# memory platform, which has no desktop scale.
if(TARGET test_screen AND TARGET platform_qt)
  add_executable(test_screen_desktop ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/support/screen_qt.cpp)
  target_include_directories(test_screen_desktop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_screen_desktop PRIVATE analemma_app GTest::gtest GTest::gtest_main)
  add_test(NAME screen.layout_at_desktop_scale_2
           COMMAND test_screen_desktop --gtest_filter=Classrooms/ScreenSizes.*)
  set_tests_properties(screen.layout_at_desktop_scale_2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation"
    LABELS screen)
endif()
