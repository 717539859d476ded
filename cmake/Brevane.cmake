# Shared build rules: every library, program and test goes through these helpers
# so warnings and sanitizers are set in one place.

function(brevane_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(BREVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BREVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  if(BREVANE_FUZZ)
    # Coverage for libFuzzer in every library; only the harnesses link its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# brevane_library(<name> [RECURSE] [DEPS <targets>...])
# One library per folder: every .cpp and .h of the calling folder (with
# RECURSE, of its subfolders too: a screen folder is one library). Includes are
# written from src/ with their folder, so src/ is the one include root.
function(brevane_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # Headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    brevane_compile_options(${name})
    # Parsing the Qt headers costs most of a compile; a library's sources are
    # compiled a few at a time in one unit, so they are parsed once per batch.
    # Names at file scope (anonymous namespaces, statics) must therefore be
    # unique within a library.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${BREVANE_UNITY}
                          UNITY_BUILD_BATCH_SIZE ${BREVANE_UNITY_BATCH})
    if(BREVANE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ takes a .cpp included into the batch for a header, and warns when a
      # class of it holds a type from its own anonymous namespace.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(ARG_RECURSE)
    set_property(TARGET ${name} PROPERTY BREVANE_SCREEN ON)
  endif()
endfunction()

# brevane_test(<name> SOURCES <files>... [DEPS <targets>...])
function(brevane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  # Without the widget layers, a test of theirs is left out rather than failing
  # to link, so the foundation's tests can be built and run on their own.
  if(NOT BREVANE_WIDGETS)
    foreach(dep ${ARG_DEPS})
      if(dep MATCHES "^brevane_" AND NOT TARGET ${dep})
        return()
      endif()
    endforeach()
  endif()
  # A build may keep only some of the screens' tests: the sanitizer build runs
  # the costly widget tests for the paths every session goes through.
  if(NOT BREVANE_SCREEN_TESTS STREQUAL "" AND NOT name MATCHES "^(${BREVANE_SCREEN_TESTS})$")
    foreach(dep ${ARG_DEPS})
      if(TARGET ${dep})
        get_target_property(screen ${dep} BREVANE_SCREEN)
        if(screen)
          return()
        endif()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  brevane_compile_options(${name})
  # Qt Test writes the build folder into every test's main; a fixed value keeps
  # the compiled test the same in every checkout, so the compiler cache serves
  # another clone (no test looks for its data through that folder).
  set_target_properties(${name} PROPERTIES QT_TESTCASE_BUILDDIR ".")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so a new area needs no edit here.
function(brevane_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
