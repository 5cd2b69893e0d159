# Helpers shared by the folder CMakeLists files.
#
# Sources are picked up by glob so that each module can grow its own files without
# editing a shared list; CONFIGURE_DEPENDS re-runs the glob when files appear.

# zv_add_test(folder [LIBS lib...]): one GoogleTest executable per test folder,
# built from every *_test.cpp in it, registered with CTest.
function(zv_add_test folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  set(name ${folder}_tests)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# zv_add_benchmark(name source [LIBS lib...]): a Google Benchmark executable.
function(zv_add_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# zv_add_fuzzer(name [LIBS lib...] [SEEDS dir...]): the harness tests/fuzz/<name>_fuzz.cpp.
# With ZV_BUILD_FUZZERS it links libFuzzer and is listed in fuzzers.txt for scripts/fuzz,
# which fuzzes it from tests/fuzz/corpus/<name>/ and the SEEDS folders (paths from the
# source root). Otherwise it links a main that replays those inputs, and CTest runs it, so
# every kept input (crashes found earlier among them) is checked by the ordinary build too.
function(zv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS;SEEDS" ${ARGN})
  set(target ${name}_fuzz)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  foreach(seed ${ARG_SEEDS})
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/${seed})
  endforeach()
  if(ZV_BUILD_FUZZERS)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    list(JOIN dirs " " dirs_text)
    set_property(GLOBAL APPEND PROPERTY ZV_FUZZERS "${name} $<TARGET_FILE:${target}> ${dirs_text}")
  else()
    target_link_libraries(${target} PRIVATE zv_fuzz_replay_main)
    add_test(NAME fuzz_replay.${name} COMMAND ${target} ${dirs})
  endif()
endfunction()

# Writes fuzzers.txt in the build folder: one line per harness, "name executable seed-dirs...".
function(zv_write_fuzzer_list)
  get_property(lines GLOBAL PROPERTY ZV_FUZZERS)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzzers.txt CONTENT "${content}\n")
endfunction()
