# The fuzz targets, built with clang's libFuzzer beside the main build (which
# may use another compiler) from the reader sources each one names, against
# the same Qt. The test runs each briefly over the sample files and the
# hand-built damaged ones (every seed first), each input within 10 seconds
# and 1 GB. The run is bounded by its count of inputs alone, from a fixed
# seed and an empty corpus, so that it checks the same inputs on every
# machine however loaded; long fuzzing is for a run by hand:
#   build/asan/tests/fuzz/fuzz_<name> -max_total_time=3600 <corpus> <seed folders>
#
# zp_fuzz_target(<name> SEED <n> RUNS <n> SOURCES ... DEPENDS <headers> ...
#                QT <Qt targets> LIBS <link flags> SEEDS <folders>)
function(zp_fuzz_target name)
  cmake_parse_arguments(F "" "SEED;RUNS" "SOURCES;DEPENDS;QT;LIBS;SEEDS" ${ARGN})
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/fuzz/fuzz_${name})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
  set(_includes "")
  set(_qt_files "")
  foreach(qt IN LISTS F_QT)
    list(APPEND _includes "-I$<JOIN:$<TARGET_PROPERTY:${qt},INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
    list(APPEND _qt_files $<TARGET_FILE:${qt}>)
  endforeach()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${ZP_CLANGXX} -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src
      ${_includes} ${F_SOURCES} ${_qt_files} ${F_LIBS} -o ${_out}
    DEPENDS ${F_SOURCES} ${F_DEPENDS}
    COMMAND_EXPAND_LISTS
    COMMENT "Building the ${name} fuzz target with libFuzzer")
  add_custom_target(fuzz_${name} ALL DEPENDS ${_out})
  # The first corpus folder takes what the run finds: emptied before each
  # run, or the inputs of every earlier run would be run again.
  set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}_corpus)
  add_test(NAME fuzz/${name}
    COMMAND /bin/sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && shift && exec \"$@\"" fuzz ${_corpus}
      ${_out} -seed=${F_SEED} -runs=${F_RUNS} -max_len=70000 -timeout=10
      -rss_limit_mb=1024 ${_corpus} ${F_SEEDS})
  set_tests_properties(fuzz/${name} PROPERTIES LABELS fuzz TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0")
endfunction()

set(_exchange ${PROJECT_SOURCE_DIR}/src/exchange)

zp_fuzz_target(compound_file SEED 131 RUNS 30000
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_compound_file.cpp
    ${_exchange}/CompoundFile.cpp ${_exchange}/CompoundStream.cpp
  DEPENDS ${_exchange}/CompoundFile.h ${_exchange}/CompoundStream.h ${_exchange}/CompoundDirEntry.h
  QT Qt5::Core
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/exchange/samples ${ZP_FIXTURE_DIR}/exchange)

# The xlsx reader over archives in memory, seeded with the hand-built
# archives and those of other programs (the 600 kB bomb is cut to
# -max_len).
file(GLOB _xlsx_headers ${_exchange}/Xlsx*.h ${_exchange}/Excel*.h)
zp_fuzz_target(xlsx_archive SEED 133 RUNS 20000
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_xlsx_archive.cpp
    ${_exchange}/ExcelBuiltinFormats.cpp ${_exchange}/ExcelFormatTable.cpp ${_exchange}/XlsxBookParts.cpp
    ${_exchange}/XlsxImportState.cpp ${_exchange}/XlsxPartParser.cpp ${_exchange}/XlsxSheetParts.cpp
    ${_exchange}/XlsxTextBuffer.cpp ${_exchange}/XlsxWorkbookReader.cpp ${_exchange}/XlsxZip.cpp
  DEPENDS ${_xlsx_headers}
  QT Qt5::Gui Qt5::Core
  LIBS -lminizip -lexpat -lz
  SEEDS ${ZP_FIXTURE_DIR}/exchange ${CMAKE_CURRENT_SOURCE_DIR}/exchange/samples)

# The framing of both binary workbook readers over any bytes, seeded with
# the workbooks of other programs and the hand-built damaged ones.
zp_fuzz_target(biff_records SEED 137 RUNS 30000
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_biff_records.cpp
    ${_exchange}/BiffRecord.cpp ${_exchange}/BiffStreamReader.cpp ${_exchange}/BiffValues.cpp
    ${_exchange}/CompoundFile.cpp ${_exchange}/CompoundStream.cpp
  DEPENDS ${_exchange}/BiffRecord.h ${_exchange}/BiffStreamReader.h ${_exchange}/BiffValues.h
    ${_exchange}/CompoundFile.h ${_exchange}/CompoundStream.h
  QT Qt5::Core
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/exchange/samples ${ZP_FIXTURE_DIR}/exchange)

# The QuickDraw picture renderer over any bytes, seeded with the hand-built
# pictures (opcodes, bit and pixel maps, damaged ones); the target gives the
# renderer its starting font.
set(_core ${PROJECT_SOURCE_DIR}/src/core)
set(_pict_sources PictRenderer PictImageReader PictStream PictPackBits PictDrawingState MacColorTable
  MacFontTable MacRect MacPoint MacRGBColor PainterSaver StreamPrimitives ZPException)
list(TRANSFORM _pict_sources PREPEND ${_core}/)
set(_pict_headers ${_pict_sources})
list(TRANSFORM _pict_sources APPEND .cpp)
list(TRANSFORM _pict_headers APPEND .h)
zp_fuzz_target(pict_renderer SEED 139 RUNS 20000
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pict_renderer.cpp ${_pict_sources}
  DEPENDS ${_pict_headers} ${_core}/PictOpcodes.h
  QT Qt5::Widgets Qt5::Gui Qt5::Core
  SEEDS ${ZP_FIXTURE_DIR}/core)
# Text makes fontconfig load its caches, which it keeps until exit.
set_tests_properties(fuzz/pict_renderer PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${ZP_LSAN_SUPP}")

# The clipboard's enhanced-metafile handle over any bytes, seeded with the
# metafiles written from the record layout.
zp_fuzz_target(metafile_handle SEED 139 RUNS 30000
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_metafile_handle.cpp
    ${_exchange}/EnhancedMetafileHandle.cpp ${_exchange}/PlatformDataObject.cpp
  DEPENDS ${_exchange}/EnhancedMetafileHandle.h ${_exchange}/PlatformDataObject.h
    ${PROJECT_SOURCE_DIR}/src/core/EmfRecordTypes.h
  QT Qt5::Core
  SEEDS ${ZP_FIXTURE_DIR}/exchange)
