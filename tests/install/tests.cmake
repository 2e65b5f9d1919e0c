# The program installed into a temporary prefix, validated with the desktop's
# tools and started from there under a private Xvfb.
if(TARGET analemma)
  add_test(NAME install_desktop
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/install_test.py
            ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${ANALEMMA_APP_ID} ${ANALEMMA_VERSION_TEXT})
  set_tests_properties(install_desktop PROPERTIES TIMEOUT 300 LABELS install)
endif()
