# The normal, hard, danger, Lv99 and challenge games.
#
#   treeline_game_rules   the rules that need no scene: course tables and generation, the tree
#                         pool, the stick and landing rule, the per-mode differences, the
#                         challenge tables (classes, opponents, nicknames) and match figures
#   treeline_game         (defined in CMakeLists.txt) gains the play layers, their overlays, the
#                         result screens, the challenge announcement and the local best list
add_library(treeline_game_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ChallengeCourses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChallengeRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClassData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CourseTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpuData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lv99Course.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lv99StartLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NameData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayCourse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayModeInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StickRule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreePool.cpp
)
target_include_directories(treeline_game_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(treeline_game_rules PUBLIC engine_core)
treeline_warnings(treeline_game_rules)

if(TARGET treeline_game)
  target_sources(treeline_game PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnnounceLocalLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnnounceLocalScene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BestScoreList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallangePlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallangeResultLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClearLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DangerPlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HardPlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IconAd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Lv99Checkpoint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Lv99PlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MachinePlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PauseLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayLayerUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayMachine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultLayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultRetry.cpp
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

# The screenshot galleries (docs/gallery, docs/gallery/lv99, docs/gallery/challenge), drawn by the desktop
# backend offscreen.
if(TARGET treeline_autoplay AND TARGET engine_sdl)
  add_executable(treeline-gallery ${CMAKE_CURRENT_LIST_DIR}/autoplay/GalleryMain.cpp)
  target_link_libraries(treeline-gallery PRIVATE treeline_autoplay engine_sdl)
  target_compile_definitions(treeline-gallery PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
  treeline_warnings(treeline-gallery)
  # The Lv99 gallery (docs/gallery/lv99).
  add_executable(treeline-gallery-lv99 ${CMAKE_CURRENT_LIST_DIR}/autoplay/Lv99GalleryMain.cpp)
  target_link_libraries(treeline-gallery-lv99 PRIVATE treeline_autoplay engine_sdl)
  target_compile_definitions(treeline-gallery-lv99 PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
  treeline_warnings(treeline-gallery-lv99)

  # The challenge gallery (docs/gallery/challenge).
  add_executable(treeline-gallery-challenge ${CMAKE_CURRENT_LIST_DIR}/autoplay/ChallengeGalleryMain.cpp)
  target_link_libraries(treeline-gallery-challenge PRIVATE treeline_autoplay engine_sdl)
  target_compile_definitions(treeline-gallery-challenge PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
  treeline_warnings(treeline-gallery-challenge)

  add_executable(treeline-ranking-gallery ${CMAKE_CURRENT_LIST_DIR}/autoplay/RankingGalleryMain.cpp)
  target_link_libraries(treeline-ranking-gallery PRIVATE treeline_autoplay engine_sdl PkgConfig::SDL2)
  target_compile_definitions(treeline-ranking-gallery PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
  treeline_warnings(treeline-ranking-gallery)
endif()

# The gallery of the menu screens (docs/gallery/menus), through the real start-up.
if(TARGET treeline_autoplay AND TARGET engine_sdl AND TARGET treeline_application)
  add_executable(treeline-menu-gallery ${CMAKE_CURRENT_LIST_DIR}/autoplay/MenuGalleryMain.cpp)
  target_link_libraries(treeline-menu-gallery PRIVATE treeline_autoplay treeline_application engine_sdl)
  # The ranking client calls into the platform without linking it: name the platform after it.
  target_link_libraries(treeline-menu-gallery PRIVATE treeline_scenes treeline_net treeline_platform)
  target_compile_definitions(treeline-menu-gallery PRIVATE TREELINE_AUTOPLAY_ASSET_DIR="${TREELINE_ASSET_DIR}")
  treeline_warnings(treeline-menu-gallery)
endif()
