# Shared compile settings, the precompiled Qt headers and the helpers that
# every source folder, test and benchmark uses.

# The linker. Some three hundred programs each link most of the static
# libraries, and the GNU linker spends minutes of a build on that: mold or
# lld (tools/deps installs both) link the same programs three to four times
# faster; lld's programs are a little smaller, so auto takes it first.
# -DZP_LINKER=bfd (or lld, mold) picks one.
set(ZP_LINKER auto CACHE STRING "Linker: auto, mold, lld or bfd")
set(ZP_LINKER_IN_USE bfd)
if(ZP_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  foreach(_zp_ld IN ITEMS lld mold)
    check_linker_flag(CXX -fuse-ld=${_zp_ld} ZP_HAVE_LINKER_${_zp_ld})
    if(ZP_HAVE_LINKER_${_zp_ld})
      set(ZP_LINKER_IN_USE ${_zp_ld})
      break()
    endif()
  endforeach()
else()
  set(ZP_LINKER_IN_USE ${ZP_LINKER})
endif()
if(NOT ZP_LINKER_IN_USE STREQUAL "bfd")
  add_link_options(-fuse-ld=${ZP_LINKER_IN_USE})
endif()
message(STATUS "Linking with ${ZP_LINKER_IN_USE}")

# zp_flags is what every target compiles with; zp_common adds the Qt
# modules of the program. A library on fewer Qt modules (the bridge that the
# embedding server links) takes zp_flags and names its own modules.
add_library(zp_flags INTERFACE)
target_include_directories(zp_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(zp_flags INTERFACE
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00)
target_compile_options(zp_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
add_library(zp_common INTERFACE)
target_link_libraries(zp_common INTERFACE zp_flags
  Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Svg Qt5::Network Qt5::PrintSupport)

if(ZP_SANITIZE)
  # The undefined-behaviour checks kept are the arithmetic ones (overflow,
  # shifts, bounds, float casts, division). The pointer checks (vptr,
  # alignment, null, pointer overflow, nonnull) add a type or place record
  # for nearly every member access: they made each test that links the whole
  # program over 170 MB and a test build over 16 GB, which ran a CI disk out,
  # while the address sanitizer already catches the faults they would find.
  set(_zp_san -fsanitize=address,undefined
    -fno-sanitize=vptr,alignment,null,pointer-overflow,nonnull-attribute,returns-nonnull-attribute
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(zp_flags INTERFACE ${_zp_san})
  target_link_options(zp_flags INTERFACE ${_zp_san})
  # Line tables are all a sanitizer report needs; full debug information
  # made every test that links the whole program close to 200 MB.
  # -O1, as the sanitizers' own guidance has it: the checks stay the same,
  # and the tests run several times faster than at -O0.
  target_compile_options(zp_flags INTERFACE -g1 -O1)
  # Packed relocations take a third off each instrumented program, which
  # matters with a hundred and fifty test programs in a build. Debian 12's
  # lld and mold write them without the version note its C library asks
  # for, so only the GNU linker packs them.
  if(ZP_LINKER_IN_USE STREQUAL "bfd")
    target_link_options(zp_flags INTERFACE -Wl,-z,pack-relative-relocs)
  endif()
endif()

# One object compiled with the precompiled header; every other target reuses
# it, so the Qt headers are parsed once per build.
add_library(zp_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(zp_pch PUBLIC zp_common)
target_compile_definitions(zp_pch PUBLIC QT_TESTLIB_LIB)
target_include_directories(zp_pch PUBLIC
  $<TARGET_PROPERTY:Qt5::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_precompile_headers(zp_pch PRIVATE
  <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>
  <vector> <memory> <algorithm> <cmath> <cstdint> <limits> <string>)

set_property(GLOBAL PROPERTY ZP_LIBRARIES "")

# Moc must run again when a glob finds a new header. The moc step reruns
# when one of the directory's list files changes, so the list of sources goes
# into a list file of its own that changes only when the list does.
macro(zp_track_glob target sources)
  set(_zp_sorted ${sources})
  list(SORT _zp_sorted)
  string(REPLACE ";" "\n# " _zp_listing "${_zp_sorted}")
  set(_zp_listfile ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.cmake)
  file(CONFIGURE OUTPUT ${_zp_listfile} CONTENT "# Sources of ${target}:\n# ${_zp_listing}\n")
  include(${_zp_listfile})
endmacro()

# zp_add_library(<name> [APART] [QT <module>...] [DEPENDS <library>...]
# [LIBS <target>...]): the static library zp_<name> of every source in the
# current folder. DEPENDS names the libraries of this project it calls (by
# their short names: core, data, ...), LIBS other link targets. A library
# calls only what it names and what those name in turn, so the libraries
# depend one way, down: a call upwards fails to link. QT names the only Qt
# modules the library may use (Core, Network, ...); without it a library
# has the program's modules and its precompiled headers. APART keeps the
# library out of the main program (a library of another program).
function(zp_add_library name)
  cmake_parse_arguments(ZP "APART" "" "DEPENDS;LIBS;QT" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  set(_target zp_${name})
  zp_track_glob(${_target} "${_sources}")
  add_library(${_target} STATIC ${_sources})
  if(ZP_QT)
    target_link_libraries(${_target} PUBLIC zp_flags)
    foreach(module IN LISTS ZP_QT)
      target_link_libraries(${_target} PUBLIC Qt5::${module})
    endforeach()
  else()
    target_link_libraries(${_target} PUBLIC zp_pch)
    target_precompile_headers(${_target} REUSE_FROM zp_pch)
  endif()
  foreach(dep IN LISTS ZP_DEPENDS)
    target_link_libraries(${_target} PUBLIC zp_${dep})
  endforeach()
  if(ZP_LIBS)
    target_link_libraries(${_target} PUBLIC ${ZP_LIBS})
  endif()
  if(NOT ZP_APART)
    set_property(GLOBAL APPEND PROPERTY ZP_LIBRARIES ${_target})
  endif()
  set(ZP_LIBRARY_TARGET ${_target} PARENT_SCOPE)
endfunction()

# The application object and the command slots it carries call each other,
# so that pair alone is linked as a group the linker rescans; zp_all is the
# whole program above them, with every library that nothing above calls yet.
function(zp_finish_libraries)
  add_library(zp_all INTERFACE)
  target_link_libraries(zp_all INTERFACE "$<LINK_GROUP:RESCAN,zp_app,zp_commands>")
  get_property(_libraries GLOBAL PROPERTY ZP_LIBRARIES)
  list(REMOVE_ITEM _libraries zp_app zp_commands)
  target_link_libraries(zp_all INTERFACE ${_libraries})
endfunction()
