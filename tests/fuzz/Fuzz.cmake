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

# The xlsx reader over archives in memory, seeded with the hand-built
# archives (the 600 kB bomb is too long for -max_len and is cut).
set(_xlsx_out ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_xlsx_archive)
set(_xlsx_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_xlsx_archive.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/ExcelBuiltinFormats.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/ExcelFormatTable.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxBookParts.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxImportState.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxPartParser.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxSheetParts.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxTextBuffer.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxWorkbookReader.cpp
  ${PROJECT_SOURCE_DIR}/src/exchange/XlsxZip.cpp)
file(GLOB _xlsx_headers ${PROJECT_SOURCE_DIR}/src/exchange/Xlsx*.h ${PROJECT_SOURCE_DIR}/src/exchange/Excel*.h)
add_custom_command(OUTPUT ${_xlsx_out}
  COMMAND ${ZP_CLANGXX} -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src
    "-I$<JOIN:$<TARGET_PROPERTY:Qt5::Gui,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
    ${_xlsx_sources} $<TARGET_FILE:Qt5::Gui> $<TARGET_FILE:Qt5::Core> -lminizip -lexpat -lz -o ${_xlsx_out}
  DEPENDS ${_xlsx_sources} ${_xlsx_headers}
  COMMAND_EXPAND_LISTS
  COMMENT "Building the xlsx fuzz target with libFuzzer")
add_custom_target(fuzz_xlsx_archive ALL DEPENDS ${_xlsx_out})
set(_xlsx_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz/xlsx_archive_corpus)
file(MAKE_DIRECTORY ${_xlsx_corpus})
add_test(NAME fuzz/xlsx_archive
  COMMAND ${_xlsx_out} -seed=133 -runs=20000 -max_total_time=60 -max_len=70000 -timeout=10
    -rss_limit_mb=1024
    ${_xlsx_corpus} ${ZP_FIXTURE_DIR}/exchange ${CMAKE_CURRENT_SOURCE_DIR}/exchange/samples)
set_tests_properties(fuzz/xlsx_archive PROPERTIES LABELS fuzz TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0")
