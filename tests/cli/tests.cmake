# The built program on the command line: `analemma --table` and its errors.
# It needs no libraries of its own, only the program.
analemma_test_dir(cli)
if(TARGET test_cli AND TARGET analemma)
  add_dependencies(test_cli analemma)
endif()
