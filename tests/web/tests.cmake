# The page in Debian's headless chromium: the browser version is built once
# with emscripten into <build>/web (a build of its own, apart from this one),
# puppeteer-core is put into <build>/web-node, then each case opens the
# served site in a fresh browser. Not in the sanitizer build: WebAssembly
# gains nothing from it.
if(TARGET analemma AND TARGET render_screen AND NOT ANALEMMA_SANITIZE)
  find_program(ANALEMMA_EMCMAKE emcmake)
  find_program(ANALEMMA_CHROMIUM NAMES chromium chromium-browser)
  find_program(ANALEMMA_NODE node)
  find_program(ANALEMMA_NPM npm)
  if(ANALEMMA_EMCMAKE AND ANALEMMA_CHROMIUM AND ANALEMMA_NODE AND ANALEMMA_NPM)
    set(WEB_BUILD ${CMAKE_BINARY_DIR}/web)
    set(WEB_NODE ${CMAKE_BINARY_DIR}/web-node)
    add_test(NAME web_build_site COMMAND sh ${CMAKE_SOURCE_DIR}/web/build.sh ${WEB_BUILD})
    set_tests_properties(web_build_site PROPERTIES FIXTURES_SETUP web_site TIMEOUT 900 LABELS web)
    add_test(NAME web_puppeteer COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/npm_setup.sh ${WEB_NODE})
    set_tests_properties(web_puppeteer PROPERTIES FIXTURES_SETUP web_node TIMEOUT 300 LABELS web)
    # The page's long double arithmetic against compiler-rt's and the C
    # library's, in WebAssembly under Node.
    add_test(NAME web_quadfloat COMMAND ${ANALEMMA_NODE} ${WEB_BUILD}/quadfloat_check.js)
    set_tests_properties(web_quadfloat PROPERTIES FIXTURES_REQUIRED web_site TIMEOUT 300 LABELS web)
    # The page's speed is measured by ./dev bench, not here.
    foreach(case csv title setup keys run-pause save restart error touch resize density devices grow english
                 languages load-failure loading one-file offline half-year slow-keys parts months
                 panel panel-replay focus browser-keys picture-numbers accessibility lesson lesson-refused
                 upload)
      add_test(NAME web_${case}
        COMMAND ${ANALEMMA_NODE} ${CMAKE_CURRENT_LIST_DIR}/web_test.js ${case}
                ${WEB_BUILD}/site $<TARGET_FILE:analemma> $<TARGET_FILE:render_screen>
                ${CMAKE_BINARY_DIR}/web-pictures)
      set_tests_properties(web_${case} PROPERTIES
        FIXTURES_REQUIRED "web_site;web_node"
        ENVIRONMENT "NODE_PATH=${WEB_NODE}/node_modules"
        TIMEOUT 300 LABELS web)
    endforeach()
    # Cases of the page in Debian's Firefox ESR as well, over WebDriver BiDi:
    # the title and set-up screens, the keys, the table, the English page, a
    # screen of twice the density, a window made larger, a failed load, the
    # devices without touch (BiDi emulates none), a window grown mid-run,
    # the one-file page, a slider's change against a fresh start, the canvas
    # against the framebuffer during a run.
    find_program(ANALEMMA_FIREFOX NAMES firefox-esr firefox)
    if(ANALEMMA_FIREFOX)
      foreach(case csv title setup keys english density resize load-failure devices grow one-file
                   panel-replay upload)
        add_test(NAME web_firefox_${case}
          COMMAND ${ANALEMMA_NODE} ${CMAKE_CURRENT_LIST_DIR}/web_test.js ${case}
                  ${WEB_BUILD}/site $<TARGET_FILE:analemma> $<TARGET_FILE:render_screen>
                  ${CMAKE_BINARY_DIR}/web-pictures-firefox)
        set_tests_properties(web_firefox_${case} PROPERTIES
          FIXTURES_REQUIRED "web_site;web_node"
          ENVIRONMENT "NODE_PATH=${WEB_NODE}/node_modules;ANALEMMA_BROWSER=firefox"
          TIMEOUT 300 LABELS web)
      endforeach()
    else()
      message(WARNING "The page's tests in Firefox need firefox-esr (./dev test installs it).")
    endif()
  else()
    message(WARNING "The page's tests need emscripten, chromium, node and npm (./dev installs them).")
  endif()
endif()
