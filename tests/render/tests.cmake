# render_screen on the command line: an orbit the model refuses, and its
# help.
if(TARGET render_screen)
  add_test(NAME render.command_line
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/render_cli.py $<TARGET_FILE:render_screen>)
  set_tests_properties(render.command_line PROPERTIES
    TIMEOUT 120 LABELS render
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation")
endif()
