# The normal, hard, danger, Lv99 and challenge games.
#
#   treeline_game_rules   the rules that need no scene: course tables and generation, the tree
#                         pool, the stick and landing rule, the per-mode differences, the
#                         challenge tables (classes, opponents, nicknames) and match figures
#   treeline_game         (defined in CMakeLists.txt) gains the play layers, their overlays, the
#                         result screens, the challenge announcement and the local best list
add_library(treeline_game_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallengeCourses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallengeRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/challenge/ClassData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/CourseTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/challenge/CpuData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99Course.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99StartLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/challenge/NameData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/PlayCourse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/PlayModeInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/StickRule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/TreePool.cpp
)
# (and the header-only rules: the continue countdown, the interstitial pacing)
target_include_directories(treeline_game_rules PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}/play ${CMAKE_CURRENT_LIST_DIR}/lv99 ${CMAKE_CURRENT_LIST_DIR}/challenge
  ${CMAKE_CURRENT_LIST_DIR}/overlays)
target_link_libraries(treeline_game_rules PUBLIC engine_core)
treeline_warnings(treeline_game_rules)

if(TARGET treeline_game)
  target_sources(treeline_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/challenge/AnnounceLocalLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/challenge/AnnounceLocalScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/BestScoreList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallangePlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/challenge/ChallangeResultLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays/ClearLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/DangerPlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/HardPlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays/IconAd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99Checkpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lv99/Lv99PlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/MachinePlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays/PauseLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/PlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/PlayLayerUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play/PlayMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays/ResultLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlays/ResultRetry.cpp
  )
  target_link_libraries(treeline_game PUBLIC treeline_game_rules treeline_net)
  # The icon-ad strip of the pause menu and the result panel, when the web views are built.
  if(TARGET treeline_platform_html)
    target_link_libraries(treeline_game PUBLIC treeline_platform_html)
    target_compile_definitions(treeline_game PRIVATE TREELINE_HAVE_HTML_ICON=1)
  endif()
endif()

# The autoplay player: AutoPlayer (backend-agnostic, touches only), the headless
# session and RunAutoplay() for `treeline --autoplay`, and the program treeline-autoplay.
if(TARGET treeline_game AND TARGET engine_headless AND TARGET engine_curl AND TARGET treeline_platform)
  set(autoplay_sources
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/ChallengeAutoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplaySession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/MenuPilot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/RankingPilot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/RunAutoplay.cpp
  )
  # treeline_autoplay, and the same without the window (no SDL) for the headless `treeline`
  # program: treeline_autoplay_headless.
  add_library(treeline_autoplay STATIC ${autoplay_sources})
  add_library(treeline_autoplay_headless STATIC ${autoplay_sources})
  foreach(autoplay IN ITEMS treeline_autoplay treeline_autoplay_headless)
    target_include_directories(${autoplay} PUBLIC ${CMAKE_CURRENT_LIST_DIR}/autoplay)
    # The menus come from the screens library (configured after this folder).
    target_link_libraries(${autoplay} PUBLIC treeline_scenes treeline_game engine_headless engine_curl treeline_platform)
    target_compile_definitions(${autoplay} PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
    treeline_warnings(${autoplay})
  endforeach()
  # In the desktop window too, when the desktop backend is there.
  if(TARGET engine_sdl)
    target_sources(treeline_autoplay PRIVATE
      ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayApp.cpp
      ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayWindow.cpp)
    target_link_libraries(treeline_autoplay PUBLIC engine_sdl)
    target_compile_definitions(treeline_autoplay PRIVATE TREELINE_AUTOPLAY_WINDOW=1)
  endif()

  add_executable(treeline-autoplay ${CMAKE_CURRENT_LIST_DIR}/autoplay/main.cpp)
  target_link_libraries(treeline-autoplay PRIVATE treeline_autoplay)
  treeline_warnings(treeline-autoplay)
endif()

# The autoplay player in the browser: the player and its application, no session.
if(EMSCRIPTEN AND TARGET treeline_game AND TARGET treeline_platform)
  add_library(treeline_autoplay_web STATIC
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayApp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/AutoplayServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/ChallengeAutoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/MenuPilot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/autoplay/RankingPilot.cpp
  )
  target_include_directories(treeline_autoplay_web PUBLIC ${CMAKE_CURRENT_LIST_DIR}/autoplay)
  target_link_libraries(treeline_autoplay_web PUBLIC treeline_scenes treeline_game treeline_platform)
  treeline_warnings(treeline_autoplay_web)
endif()
