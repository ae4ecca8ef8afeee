# The normal, hard and danger games: their rules (no engine needed beyond the
# shared random generator and the log), and the play layers and overlays.
add_library(treeline_game_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BestScoreList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CourseTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCourse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayModeInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StickRule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreePool.cpp
)
target_include_directories(treeline_game_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(treeline_game_rules PUBLIC engine_core)
treeline_warnings(treeline_game_rules)
