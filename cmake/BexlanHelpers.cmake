# bexlan_add_layer(<name> SOURCES <files...> [PUBLIC <libs...>] [PRIVATE <libs...>])
# One folder of src/ as the static library bexlan_<name>. Its include root is a folder of the
# build tree holding only a link named <name> to the sources, so "<name>/x.h" resolves for this
# library and the ones above it, and a header of a layer the library does not link is not
# found at all.
function(bexlan_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  add_library(bexlan_${name} STATIC ${ARG_SOURCES})
  set_target_properties(bexlan_${name} PROPERTIES BEXLAN_LAYER ${name})
  target_include_directories(bexlan_${name} PUBLIC ${root})
  target_link_libraries(bexlan_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# bexlan_test_pch(<target> [LIBS <libs...>] HEADERS <headers...>)
# A target that only precompiles the headers every test program parses: gtest, gmock and, with
# Qt in LIBS, Qt's widgets and QTest. Test programs reuse it, so those headers are parsed once
# per tree instead of once per test file. Reuse needs the same flags and definitions, hence
# bexlan_test_settings on both sides.
function(bexlan_test_pch target)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Carries the precompiled header of the test programs.\n")
  endif()
  add_library(${target} OBJECT ${source})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  bexlan_test_settings(${target} ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# What every test program and its helpers are compiled with.
function(bexlan_test_settings target)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    BEXLAN_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BEXLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  bexlan_line_tables_only(${target})
  # moc's (usually empty) file needs none of the precompiled headers, and loading them costs
  # more than compiling it.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    set_source_files_properties(
      ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# One test executable per test file, so a test file is the unit that builds and runs.
# bexlan_add_tests(<dir> LIBS <libs...> PCH <pch-target> [PREFIX <p>] [WHOLE <name-prefix>]
#                  [PROPERTIES <props...>])
# turns <dir>/*_test.cpp into executables named after the file, with <dir>/support/*.cpp built
# once as a library they all link. Their cases are registered with ctest one by one; with WHOLE
# each executable is one ctest entry, <name-prefix><file name without _test>, for programs
# whose cases share a costly start (a QApplication).
function(bexlan_add_tests dir)
  cmake_parse_arguments(ARG "" "PREFIX;PCH;WHOLE" "LIBS;PROPERTIES" ${ARGN})
  set(whole_mode FALSE)
  if(DEFINED ARG_WHOLE)
    set(whole_mode TRUE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.cpp)
  set(libs ${ARG_LIBS})
  if(support)
    if(dir STREQUAL ".")
      set(support_target ${ARG_PREFIX}test_support)
    else()
      set(support_target ${ARG_PREFIX}${dir}_test_support)
    endif()
    add_library(${support_target} STATIC ${support})
    bexlan_test_settings(${support_target} ${ARG_LIBS})
    target_include_directories(${support_target} BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    target_precompile_headers(${support_target} REUSE_FROM ${ARG_PCH})
    list(PREPEND libs ${support_target})
  endif()
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    set(target ${ARG_PREFIX}${name})
    add_executable(${target} ${src})
    bexlan_test_settings(${target} ${libs} GTest::gtest_main)
    target_include_directories(${target} BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH})
    if(whole_mode)
      string(REGEX REPLACE "_test$" "" short ${name})
      bexlan_add_whole_test(${ARG_WHOLE}${short} ${target} ${ARG_PROPERTIES})
    else()
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           NO_PRETTY_VALUES PROPERTIES ${ARG_PROPERTIES})
    endif()
  endforeach()
endfunction()

# bexlan_add_whole_test(<name> <gtest-program> [<properties...>])
# One ctest entry that runs every case of the program. It counts as skipped only when every
# case that ran was skipped and nothing (a failure, a leak report) follows gtest's summary.
function(bexlan_add_whole_test name target)
  add_test(NAME ${name} COMMAND ${target})
  set(all_skipped
      "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "${all_skipped}" ${ARGN})
endfunction()

# bexlan_link_closure(<out-var> <targets...>)
# The project's own libraries that <targets> link, directly or through each other.
function(bexlan_link_closure out)
  set(found)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(TARGET ${link} AND NOT link IN_LIST found)
        get_target_property(imported ${link} IMPORTED)
        get_target_property(type ${link} TYPE)
        if(NOT imported AND type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
          list(APPEND found ${link})
          list(APPEND pending ${link})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# bexlan_line_tables_only(<target>)
# Test and benchmark programs are run, not stepped through: in the optimised build, line tables
# for backtraces and profiles are all the debug information they need, and full information
# costs a quarter of their compile time.
function(bexlan_line_tables_only target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# bexlan_precompile(<target> <headers...>)
# Parses the outside headers that most files of <target> include (Qt's above all) once for the
# target instead of once per file.
function(bexlan_precompile target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# bexlan_write_link_graph(<file>)
# Writes, for every target the project builds, one line: target, its folder, its sources and the
# layers it links (directly, or through a project library that is not a layer, such as a test
# support library), tab-separated with ';' inside the fields. scripts/check-layers compares it
# with what the sources include. Call it once every target exists.
function(bexlan_write_link_graph file)
  set(lines)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      set(files)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\.(c|cpp|h)$")
          get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
          if(path MATCHES "^${CMAKE_SOURCE_DIR}/")
            list(APPEND files ${path})
          endif()
        endif()
      endforeach()
      _bexlan_linked_layers(layers ${target})
      list(JOIN files ";" files_field)
      list(JOIN layers ";" layers_field)
      string(APPEND lines "${target}\t${dir}\t${files_field}\t${layers_field}\n")
    endforeach()
  endwhile()
  file(WRITE ${file} "${lines}")
endfunction()

# The layers <target> links: bexlan_<layer> libraries named directly, or reached through other
# project libraries that are not layers.
function(_bexlan_linked_layers out target)
  set(found)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(layer_root ${link} BEXLAN_LAYER)
      if(layer_root)
        list(APPEND found ${layer_root})
      else()
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
