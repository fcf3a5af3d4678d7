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
  target_include_directories(bexlan_${name} PUBLIC ${root})
  target_link_libraries(bexlan_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
# One test executable per test file, so a test file is the unit that builds and runs.
# bexlan_add_tests(<dir> LIBS <libs...>) turns <dir>/*_test.cpp into executables
# named after the file and registers their cases with ctest.
function(bexlan_add_tests dir)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/support/*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    set(target ${ARG_PREFIX}${name})
    add_executable(${target} ${src} ${support})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
                                                 ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      BEXLAN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
      BEXLAN_BINARY_DIR="${CMAKE_BINARY_DIR}"
      BEXLAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${ARG_PROPERTIES})
  endforeach()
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
