# The Debian package, built with ./dev package in its own Release folder
# beside this build, checked with dpkg-deb and lintian, unpacked and started
# under a private Xvfb. The sanitizer build would only build the same
# package again, so the test runs in the normal build.
if(TARGET analemma AND NOT ANALEMMA_SANITIZE)
  add_test(NAME debian_package
    COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/package_test.py
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${ANALEMMA_APP_ID} ${ANALEMMA_VERSION_TEXT})
  set_tests_properties(debian_package PROPERTIES TIMEOUT 600 LABELS package)
endif()
