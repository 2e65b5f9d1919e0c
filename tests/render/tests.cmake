# render_screen on the command line: an orbit the model refuses, and its
# help.
if(TARGET render_screen)
  add_test(NAME render.command_line
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/render_cli.py $<TARGET_FILE:render_screen>)
  set_tests_properties(render.command_line PROPERTIES
    TIMEOUT 120 LABELS render
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation")
endif()

# The memory platform's pictures against the desktop's (Qt's offscreen
# platform), within the page tests' tolerance for text edges.
if(TARGET render_screen AND TARGET render_screen_memory)
  add_test(NAME render.memory_against_desktop
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/platforms_test.py
                   $<TARGET_FILE:render_screen> $<TARGET_FILE:render_screen_memory>)
  set_tests_properties(render.memory_against_desktop PROPERTIES TIMEOUT 600 LABELS render)
endif()
