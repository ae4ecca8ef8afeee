include(GoogleTest)

# treeline_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest executable; each of its cases becomes a ctest test.
function(treeline_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  treeline_warnings(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
    TREELINE_ASSET_DIR="${TREELINE_ASSET_DIR}"
    TREELINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TREELINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# treeline_test_on_postgres(target)
# The cases of a treeline_test once more, with the ranking service on
# PostgreSQL (names prefixed "pg."), on the build tree's throw-away cluster:
# the ctest fixture treeline_pg starts it (tests/CMakeLists.txt) and the tests
# find its URL in the file treeline_test_pg was built with. (One variable only:
# the discovered tests' properties are a flat list, which would split a list
# of variables.)
function(treeline_test_on_postgres target)
  gtest_discover_tests(${target} TEST_PREFIX "pg." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TREELINE_TEST_STORE=postgresql" FIXTURES_REQUIRED treeline_pg)
endfunction()
