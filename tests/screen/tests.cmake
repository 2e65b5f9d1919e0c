# The layout tests once more in a process whose desktop asks for a scale of
# 200 % (a 1920 x 1080 screen then has a window of 960 x 540 of its units).
if(TARGET test_screen)
  add_test(NAME screen.layout_at_desktop_scale_2
           COMMAND test_screen --gtest_filter=Classrooms/ScreenSizes.*)
  set_tests_properties(screen.layout_at_desktop_scale_2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation"
    LABELS screen)
endif()
