# One static library per layer (or sub-library). Sources are found by folder so
# that adding a unit needs no edit here: every *.cpp of the given folders belongs
# to the library, every *_test.cpp to its test executable.

function(pyrax_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PYRAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# pyrax_add_library(<name> DIRS <dir>... [LINKS <lib>...] [TEST_LINKS <lib>...] [GUI_TESTS] [OBJECT])
# OBJECT makes an object library: every object file goes into each program
# that links it, so units that register themselves with a static object (the
# windows) are never dropped by the linker.
function(pyrax_add_library name)
  cmake_parse_arguments(ARG "GUI_TESTS;OBJECT" "" "DIRS;LINKS;TEST_LINKS" ${ARGN})
  set(sources "")
  set(tests "")
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    foreach(f ${dir_sources})
      if(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  pyrax_warnings(${name})
  if(tests)
    add_executable(${name}_tests ${tests})
    if(ARG_GUI_TESTS)
      target_link_libraries(${name}_tests PRIVATE ${name} pyrax_testing_gui ${ARG_TEST_LINKS})
    else()
      target_link_libraries(${name}_tests PRIVATE ${name} pyrax_testing ${ARG_TEST_LINKS})
    endif()
    pyrax_warnings(${name}_tests)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
