# The comparison of two builds' benchmarks (./dev bench --against): its
# figures and ratios on saved runs of a made-up program.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME bench.compare COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/compare_test.py)
  set_tests_properties(bench.compare PROPERTIES LABELS bench)
endif()
