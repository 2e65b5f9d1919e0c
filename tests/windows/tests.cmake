# The Windows program under Wine: analemma.exe is cross-compiled with
# mingw-w64 into <build>/windows (a build of its own), a fresh Wine prefix is
# made for each run of the suite with its server started first, then each
# case runs the exe against this build's Linux program (and render_screen
# for the pictures). The cases with windows share the suite's Xvfb and run
# one at a time there; the change of the screen's size has an Xephyr and a
# prefix of its own. Not in the sanitizer build.
if(TARGET analemma AND TARGET render_screen AND NOT ANALEMMA_SANITIZE)
  find_program(ANALEMMA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  find_program(ANALEMMA_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(ANALEMMA_WINE64 wine64)
  find_package(Python3 COMPONENTS Interpreter)
  if(ANALEMMA_MINGW_CXX AND ANALEMMA_WINE64 AND Python3_FOUND)
    # The event probe over the desktop's platform, beside the Windows one.
    add_executable(windows_probe_desktop ${CMAKE_CURRENT_LIST_DIR}/probe.cpp)
    target_link_libraries(windows_probe_desktop PRIVATE platform text)
    set(WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
    set(WINDOWS_WORK ${CMAKE_BINARY_DIR}/windows-work)
    set(WINDOWS_TEST ${CMAKE_CURRENT_LIST_DIR}/windows_test.py)
    set(WINDOWS_ARGS --exe ${WINDOWS_BUILD}/analemma.exe --desktop $<TARGET_FILE:analemma>
        --render $<TARGET_FILE:render_screen> --probe $<TARGET_FILE:windows_probe_desktop>
        --work ${WINDOWS_WORK})
    add_test(NAME windows_build
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build.sh ${CMAKE_SOURCE_DIR} ${WINDOWS_BUILD} --probe)
    set_tests_properties(windows_build PROPERTIES FIXTURES_SETUP windows_exe TIMEOUT 900
      LABELS windows)
    add_test(NAME windows_prefix COMMAND ${Python3_EXECUTABLE} ${WINDOWS_TEST} prefix ${WINDOWS_ARGS})
    # The prefix's warm-up starts the exe: it waits for the build.
    set_tests_properties(windows_prefix PROPERTIES FIXTURES_SETUP windows_wine
      FIXTURES_REQUIRED windows_exe TIMEOUT 420 LABELS windows)
    add_test(NAME windows_end COMMAND ${Python3_EXECUTABLE} ${WINDOWS_TEST} end ${WINDOWS_ARGS})
    set_tests_properties(windows_end PROPERTIES FIXTURES_CLEANUP windows_wine TIMEOUT 60
      LABELS windows)
    # resize has an X server and a Wine prefix of its own.
    foreach(case table cli no-display session locale resize mouse folder replay)
      add_test(NAME windows_${case}
        COMMAND ${Python3_EXECUTABLE} ${WINDOWS_TEST} ${case} ${WINDOWS_ARGS})
      set_tests_properties(windows_${case} PROPERTIES
        FIXTURES_REQUIRED "windows_exe;windows_wine" TIMEOUT 300 LABELS windows)
    endforeach()
    # One window's suite at a time: resize's new prefix booting beside the
    # session's start made Wine refuse the session's first window on two cores.
    # The suites that run the program without a display take their turn too:
    # each such run starts the prefix's desktop process (explorer.exe) without
    # one, and while it lives (about a second after the run) a program started
    # with a display in the same prefix cannot make a window ("the platform
    # cannot be started": seen on two cores as table and cli ran beside replay).
    set_tests_properties(windows_session windows_locale windows_mouse windows_folder windows_resize
                     windows_replay windows_table windows_cli windows_no-display
      PROPERTIES RESOURCE_LOCK windows_screen)
  else()
    message(WARNING "The Windows program's tests need g++-mingw-w64-x86-64-posix, wine64 and "
                    "python3 (./dev windows installs them).")
  endif()
endif()
