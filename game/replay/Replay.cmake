# The play record, its recorder and the replayer.
#
#   treeline_play_record   the record's format and parser (no engine: the service and the fuzzer use it)
#   treeline_game          (defined in CMakeLists.txt) gains the games' seeds, the recorder and the
#                          best's record beside the save records
#   treeline_replay        the replayer: the play layers run headless on a record
add_library(treeline_play_record STATIC ${CMAKE_CURRENT_LIST_DIR}/PlayRecord.cpp)
target_include_directories(treeline_play_record PUBLIC ${CMAKE_CURRENT_LIST_DIR})
treeline_warnings(treeline_play_record)

target_sources(treeline_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BestPlayRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaySeed.cpp
)
target_link_libraries(treeline_game PUBLIC treeline_play_record)

if(TARGET engine_headless)
  add_library(treeline_replay STATIC ${CMAKE_CURRENT_LIST_DIR}/PlayReplayer.cpp)
  target_link_libraries(treeline_replay PUBLIC treeline_game engine_headless)
  treeline_warnings(treeline_replay)
endif()
