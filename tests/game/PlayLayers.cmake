# Tests of the normal, hard, danger and Lv99 games.
treeline_test(NAME game_rules_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallengeTablesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/CourseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99CourseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/PlayRulesTest.cpp
  LIBS treeline_game_rules)

if(TARGET treeline_game)
  treeline_test(NAME game_bestscore_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/play/BestScoreListTest.cpp
    LIBS treeline_game)
endif()

if(TARGET treeline_autoplay)
  treeline_test(NAME game_play_scene_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayOptionsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallengeScreensTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/play/PlaySceneTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/play/PlayTouchTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/play/PlayOptionsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/play/PlayLayerReviewTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99RulesTest.cpp
    LIBS treeline_autoplay)
  if(TARGET treeline_platform_html)
    target_compile_definitions(game_play_scene_tests PRIVATE TREELINE_HAVE_HTML_ICON=1)
  endif()

  # Whole games counted frame by frame: this binary replaces operator new with one that counts.
  treeline_test(NAME game_frame_cost_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/FrameCostTest.cpp
      ${PROJECT_SOURCE_DIR}/bench/common/AllocationCounter.cpp
    LIBS treeline_autoplay)
  target_include_directories(game_frame_cost_tests PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
endif()

# Against our own ranking service on loopback (the service's test helper from tests/net).
if(TARGET treeline_autoplay AND TARGET treeline-ranking)
  treeline_test(NAME game_play_e2e_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallengeEndToEndTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/play/PlayEndToEndTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/overlays/OverlayReviewTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99EndToEndTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../net/RankingServiceProcess.cpp
    LIBS treeline_autoplay treeline_test_pg)
  target_include_directories(game_play_e2e_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../net)
  target_compile_definitions(game_play_e2e_tests PRIVATE
    TREELINE_RANKING_SERVER="$<TARGET_FILE:treeline-ranking>"
    TREELINE_AUTOPLAY_PROGRAM="$<TARGET_FILE:treeline-autoplay>")
  add_dependencies(game_play_e2e_tests treeline-ranking treeline-autoplay)
  # The desktop game itself, for the start levels it accepts.
  if(TARGET treeline)
    target_compile_definitions(game_play_e2e_tests PRIVATE TREELINE_GAME_PROGRAM="$<TARGET_FILE:treeline>")
    add_dependencies(game_play_e2e_tests treeline)
  endif()
endif()
