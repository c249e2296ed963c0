# The fuzz targets, built with clang's libFuzzer beside the main build (which
# may use another compiler) from the reader sources each one names, against
# the same Qt. The test runs each briefly over the sample files and the
# hand-built damaged ones (every seed first), each input within 10 seconds
# and 1 GB.
set(_fuzz_out ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_compound_file)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
set(_fuzz_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_compound_file.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/CompoundFile.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/CompoundStream.cpp)
add_custom_command(OUTPUT ${_fuzz_out}
  COMMAND ${ZP_CLANGXX} -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src
    "-I$<JOIN:$<TARGET_PROPERTY:Qt5::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
    ${_fuzz_sources} $<TARGET_FILE:Qt5::Core> -o ${_fuzz_out}
  DEPENDS ${_fuzz_sources} ${PROJECT_SOURCE_DIR}/src/exchange/CompoundFile.h
    ${PROJECT_SOURCE_DIR}/src/exchange/CompoundStream.h ${PROJECT_SOURCE_DIR}/src/exchange/CompoundDirEntry.h
  COMMAND_EXPAND_LISTS
  COMMENT "Building the compound-file fuzz target with libFuzzer")
add_custom_target(fuzz_compound_file ALL DEPENDS ${_fuzz_out})
set(_fuzz_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz/compound_file_corpus)
file(MAKE_DIRECTORY ${_fuzz_corpus})
add_test(NAME fuzz/compound_file
  COMMAND ${_fuzz_out} -seed=131 -runs=30000 -max_total_time=60 -max_len=70000 -timeout=10
    -rss_limit_mb=1024
    ${_fuzz_corpus} ${CMAKE_CURRENT_SOURCE_DIR}/exchange/samples ${ZP_FIXTURE_DIR}/exchange)
set_tests_properties(fuzz/compound_file PROPERTIES LABELS fuzz TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0")
