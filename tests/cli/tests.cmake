# The built program on the command line: `analemma --table` and its errors.
# It needs no libraries of its own, only the program.
analemma_test_dir(cli)
if(TARGET test_cli AND TARGET analemma)
  add_dependencies(test_cli analemma)
endif()
# The spreadsheet form read back by Python's csv reader.
if(TARGET analemma)
  add_test(NAME cli.spreadsheet
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_test.py $<TARGET_FILE:analemma>)
  set_tests_properties(cli.spreadsheet PROPERTIES TIMEOUT 120 LABELS cli)
endif()
