# The Windows program: one statically linked analemma.exe of the GUI
# subsystem with its manifest, the fonts and title files beside it, and the
# zip a teacher copies onto a USB stick (target windows_zip).
enable_language(RC)
target_sources(analemma PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/win32/analemma.rc)
set_target_properties(analemma PROPERTIES WIN32_EXECUTABLE ON)
# Only Windows' own DLLs: the C++ and threads libraries linked in; stripped.
target_link_options(analemma PRIVATE -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(analemma PRIVATE -Wl,-Bstatic winpthread)

set(ANALEMMA_FONT_DIR /usr/share/fonts/truetype/liberation)
set(ANALEMMA_FONTS LiberationMono-Regular LiberationMono-Bold LiberationSans-Regular
    LiberationSans-Bold LiberationSerif-Regular LiberationSerif-Bold)
set(ZIP_FILES analemma.exe analemma.txt analemma.en.txt LIESMICH.txt README.txt)
foreach(f ${ANALEMMA_FONTS})
  configure_file(${ANALEMMA_FONT_DIR}/${f}.ttf ${CMAKE_BINARY_DIR}/${f}.ttf COPYONLY)
  list(APPEND ZIP_FILES ${f}.ttf)
endforeach()
foreach(f LIESMICH.txt README.txt)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/analemma-windows.zip
  COMMAND ${CMAKE_COMMAND} -E rm -f analemma-windows.zip
  COMMAND ${CMAKE_COMMAND} -E tar cf analemma-windows.zip --format=zip ${ZIP_FILES}
  DEPENDS analemma ${CMAKE_BINARY_DIR}/analemma.txt ${CMAKE_BINARY_DIR}/analemma.en.txt
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "analemma-windows.zip")
add_custom_target(windows_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/analemma-windows.zip)

# Built on request, not with the program: the platform's event probe of the
# tests (tests/windows/build.sh builds it) and the time step's benchmark
# (./dev bench builds it when Wine is there; Google Benchmark has no
# mingw-w64 build here, so it times its loop itself).
add_executable(windows_probe EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/probe.cpp)
target_link_libraries(windows_probe PRIVATE platform text)
set_target_properties(windows_probe PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(windows_probe PRIVATE -static -static-libgcc -static-libstdc++)
add_executable(bench_timestep EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/windows/timestep.cpp)
target_include_directories(bench_timestep PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(bench_timestep PRIVATE analemma_app yearcore text platform)
target_link_options(bench_timestep PRIVATE -static -static-libgcc -static-libstdc++)
