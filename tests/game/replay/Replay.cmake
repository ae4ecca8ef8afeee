# Tests of the play record, its recorder and the replayer.
if(TARGET treeline_play_record)
  treeline_test(NAME game_play_record_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayRecordTest.cpp
    LIBS treeline_play_record)
endif()

if(TARGET treeline_replay AND TARGET treeline_autoplay)
  treeline_test(NAME game_replay_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayReplayTest.cpp
    LIBS treeline_replay treeline_autoplay)
endif()

# Verified scores end to end: autoplay games against our own ranking service on loopback.
if(TARGET treeline_autoplay AND TARGET treeline-ranking AND TARGET treeline-autoplay)
  treeline_test(NAME game_verified_play_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/VerifiedPlayTest.cpp ${CMAKE_CURRENT_LIST_DIR}/../../net/RankingServiceProcess.cpp
    LIBS treeline_autoplay treeline_test_pg)
  target_include_directories(game_verified_play_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../net)
  target_compile_definitions(game_verified_play_tests PRIVATE
    TREELINE_RANKING_SERVER="$<TARGET_FILE:treeline-ranking>"
    TREELINE_AUTOPLAY_PROGRAM="$<TARGET_FILE:treeline-autoplay>")
  add_dependencies(game_verified_play_tests treeline-ranking treeline-autoplay)
  if(TARGET treeline-replay-worker)
    add_dependencies(game_verified_play_tests treeline-replay-worker)
  endif()
  treeline_test_on_postgres(game_verified_play_tests)
endif()

# The fuzz target of the play record's parser, built with clang's libFuzzer as the
# save-file fuzzer is (tests/data), and run briefly by the suite over the committed
# seed corpus. A longer run by hand:
#   build/default/tests/game/play_record_fuzzer -max_total_time=600 CORPUS_DIR tests/game/replay/fuzz/corpus
find_program(TREELINE_CLANGXX NAMES clang++-14 clang++)
set(record_fuzz_ok FALSE)
if(TREELINE_DATA_FUZZ AND TREELINE_CLANGXX)
  execute_process(COMMAND ${TREELINE_CLANGXX} -print-resource-dir
                  OUTPUT_VARIABLE clang_resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${clang_resource_dir}/lib/linux/libclang_rt.fuzzer-x86_64.a")
    set(record_fuzz_ok TRUE)
  endif()
endif()
if(record_fuzz_ok)
  set(record_fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/play_record_fuzzer)
  add_custom_command(
    OUTPUT ${record_fuzz_binary}
    COMMAND ${TREELINE_CLANGXX} -std=c++20 -g -O1 -Wall -Wextra -Werror
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${PROJECT_SOURCE_DIR}/game/replay
            ${CMAKE_CURRENT_LIST_DIR}/fuzz/PlayRecordFuzzer.cpp ${PROJECT_SOURCE_DIR}/game/replay/PlayRecord.cpp
            -o ${record_fuzz_binary}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/PlayRecordFuzzer.cpp ${PROJECT_SOURCE_DIR}/game/replay/PlayRecord.cpp
            ${PROJECT_SOURCE_DIR}/game/replay/PlayRecord.h
    COMMENT "Building the play record fuzzer with clang"
    VERBATIM)
  add_custom_target(game_play_record_fuzzer ALL DEPENDS ${record_fuzz_binary})
  add_test(NAME game_play_record_fuzz_brief
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   ${record_fuzz_binary} -runs=20000 -seed=1 -max_total_time=20 -timeout=10 -rss_limit_mb=1024
                   -max_len=4096 ${CMAKE_CURRENT_BINARY_DIR}/record-fuzz-corpus ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/record-fuzz-corpus)
endif()
