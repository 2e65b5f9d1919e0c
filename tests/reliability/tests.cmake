# The whole program under bad input, faults and load, in a real window under
# a private Xvfb per test, driven with xdotool. dialog_spy is preloaded into
# the program by the tests (never linked into it) to read what its dialogs say.
set(RELIABILITY_DIR ${CMAKE_CURRENT_LIST_DIR})
if(TARGET analemma)
  add_library(dialog_spy MODULE ${RELIABILITY_DIR}/dialog_spy.cpp)
  target_link_libraries(dialog_spy PRIVATE Qt6::Widgets ${CMAKE_DL_LIBS})

  function(reliability_test name timeout script)
    add_test(NAME reliability.${name}
      COMMAND python3 ${RELIABILITY_DIR}/${script} $<TARGET_FILE:analemma>
              $<TARGET_FILE:dialog_spy> ${ARGN})
    set_tests_properties(reliability.${name} PROPERTIES TIMEOUT ${timeout} LABELS reliability)
  endfunction()

  reliability_test(answers 900 answers_test.py)
  reliability_test(title_files 300 titles_test.py)
  reliability_test(languages 300 language_test.py)
  reliability_test(save_faults 300 save_faults_test.py)
  reliability_test(displays 300 display_test.py)
  reliability_test(restarts 900 load_test.py restarts)
  reliability_test(pictures 300 load_test.py pictures)
  reliability_test(type_ahead 300 load_test.py type-ahead)
  reliability_test(slow_keys 300 slow_keys_test.py)
  reliability_test(lesson 300 lesson_test.py)
  # Continuous running: 5,000 steps in a test run. The whole long run of
  # 20,000 steps (measured: 4 minutes in the normal build, 6 in the
  # sanitizer build) runs with ANALEMMA_LONG_RUN_STEPS=20000 ./dev test.
  reliability_test(long_run 1800 load_test.py long-run)
endif()
