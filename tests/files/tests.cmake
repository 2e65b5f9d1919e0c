# The file tests once more on the desktop's own platform (its files are Qt's
# save file and picture codecs; test_files runs them on the memory
# platform's).
if(TARGET test_files AND TARGET platform_qt)
  file(GLOB FILES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(test_files_desktop ${FILES_TEST_SOURCES}
                 ${CMAKE_CURRENT_SOURCE_DIR}/support/screen_qt.cpp)
  target_include_directories(test_files_desktop PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_files_desktop PRIVATE graphics window GTest::gtest GTest::gmock)
  target_compile_definitions(test_files_desktop PRIVATE
    TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_files_desktop
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX desktop.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation"
               LABELS files)
endif()
