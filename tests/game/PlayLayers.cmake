# Tests of the normal, hard and danger games.
treeline_test(NAME game_rules_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BestScoreListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayRulesTest.cpp
  LIBS treeline_game_rules)
