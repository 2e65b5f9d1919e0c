# The fuzz targets (fuzz/) briefly on their committed seeds, so that a
# regression in the readers of outside input shows: a clang build of their
# own inside this build folder first, then each target for ten seconds. The
# targets carry AddressSanitizer and UndefinedBehaviorSanitizer themselves,
# so the sanitizer build of the program does not run them a second time.
find_program(FUZZ_CLANGXX NAMES clang++-14 clang++)
if(NOT ANALEMMA_SANITIZE AND FUZZ_CLANGXX)
  set(FUZZ_RUN ${CMAKE_SOURCE_DIR}/fuzz/run.sh)
  set(FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME fuzz.build COMMAND sh ${FUZZ_RUN} build ${FUZZ_BUILD})
  set_tests_properties(fuzz.build PROPERTIES
    FIXTURES_SETUP fuzz_targets TIMEOUT 900 LABELS fuzz)
  foreach(target parsereal textfile bmp)
    add_test(NAME fuzz.${target} COMMAND sh ${FUZZ_RUN} run ${FUZZ_BUILD} ${target} 10)
    set_tests_properties(fuzz.${target} PROPERTIES
      FIXTURES_REQUIRED fuzz_targets TIMEOUT 300 LABELS fuzz)
  endforeach()
elseif(NOT FUZZ_CLANGXX)
  message(WARNING "clang++ not found: the fuzz tests are left out")
endif()
