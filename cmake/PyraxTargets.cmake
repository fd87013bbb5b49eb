# One static library per layer (or sub-library). Sources are found by folder so
# that adding a unit needs no edit here: every *.cpp of the given folders belongs
# to the library, every *_test.cpp to its test executable.

function(pyrax_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(PYRAX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Texts are QString literals or explicit conversions, never bytes taken for text.
function(pyrax_strict_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# Compiles each public header of `library` on its own (a source that includes
# only that header), so every header includes what it uses.
function(pyrax_check_headers library headers)
  set(sources "")
  foreach(header ${headers})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER "${relative}" name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${name}.cpp)
    set(content "#include \"${relative}\"\n")
    if(EXISTS ${source})
      file(READ ${source} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${source} "${content}")
    endif()
    list(APPEND sources ${source})
  endforeach()
  if(sources)
    add_library(${library}_headers OBJECT ${sources})
    # What a user of the library gets, nothing of its private dependencies.
    target_link_libraries(${library}_headers PRIVATE ${library})
    set_target_properties(${library}_headers PROPERTIES AUTOMOC OFF)
    pyrax_warnings(${library}_headers)
    pyrax_strict_strings(${library}_headers)
  endif()
endfunction()

# The runtime and the engine exist once in a process. A module loaded into the
# executable (the windows, app/CMakeLists.txt) sets PYRAX_ENGINE_FROM_HOST and
# then links neither library, whichever library asks for them: its references
# resolve to the executable's copy. Every other program links them as usual.
function(pyrax_engine_from_host out)
  set(result "")
  foreach(item ${ARGN})
    if(item STREQUAL "pyrax_runtime" OR item STREQUAL "pyrax_engine")
      list(APPEND result "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:PYRAX_ENGINE_FROM_HOST>>>:${item}>")
    else()
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# pyrax_add_library(<name> DIRS <dir>... [LINKS <lib>...] [PRIVATE_LINKS <lib>...]
#                   [TEST_LINKS <lib>...] [GUI_TESTS] [OBJECT])
# LINKS are what the library's headers use (its users get them too);
# PRIVATE_LINKS only its sources. OBJECT makes an object library: every object
# file goes into each program that links it, so units that register themselves
# with a static object (the windows) are never dropped by the linker.
function(pyrax_add_library name)
  cmake_parse_arguments(ARG "GUI_TESTS;OBJECT" "" "DIRS;LINKS;PRIVATE_LINKS;TEST_LINKS" ${ARGN})
  set(sources "")
  set(headers "")
  set(tests "")
  foreach(dir ${ARG_DIRS})
    file(GLOB dir_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    foreach(f ${dir_sources})
      if(f MATCHES "_test\\.(cpp|h)$")
        if(f MATCHES "\\.cpp$")
          list(APPEND tests ${f})
        endif()
      else()
        list(APPEND sources ${f})
        if(f MATCHES "\\.h$")
          list(APPEND headers ${f})
        endif()
      endif()
    endforeach()
  endforeach()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  pyrax_engine_from_host(links ${ARG_LINKS})
  target_link_libraries(${name} PUBLIC ${links} PRIVATE ${ARG_PRIVATE_LINKS})
  pyrax_warnings(${name})
  pyrax_strict_strings(${name})
  pyrax_check_headers(${name} "${headers}")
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
