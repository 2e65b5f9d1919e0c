# The modules' includes: no circle, each down the layers, Qt only under
# src/platform/ (a script over src/), a platform's headers beside src/ only
# in that platform's tests (tests/, tools/, bench/, web/, fuzz/), and the
# script's own check on planted trees.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME layers.includes
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${CMAKE_SOURCE_DIR}/src)
  add_test(NAME layers.self_test
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_layers.py --self-test)
  set_tests_properties(layers.includes layers.self_test PROPERTIES LABELS layers)
endif()
