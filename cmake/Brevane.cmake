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

# brevane_unity_batches(<name> <sources> <out-var>)
# Writes the batch units of a library's unity build, BREVANE_UNITY_BATCH
# sources each, and sets <out-var> to their paths. A unit includes its sources
# by their path from the checkout's root (an include root of every library),
# never by an absolute path as CMake's own unity build does: so the units, and
# what the compiler makes of them, are the same in every clone of the tree,
# and the compiler cache serves one clone with another's objects.
function(brevane_unity_batches name sources out)
  set(batches "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    list(LENGTH sources total)
    math(EXPR seen "${index} * ${BREVANE_UNITY_BATCH} + ${count}")
    if(count EQUAL BREVANE_UNITY_BATCH OR seen EQUAL total)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp)
      # Rewritten only when its list changes, so a configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
      list(APPEND batches ${unit})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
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
    # Parsing the Qt headers costs most of a compile; a library's sources are
    # compiled a few at a time in one unit, so they are parsed once per batch.
    # Names at file scope (anonymous namespaces, statics) must therefore be
    # unique within a library.
    set(batches "")
    if(BREVANE_UNITY)
      brevane_unity_batches(${name} "${compiled}" batches)
      set_source_files_properties(${compiled} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    add_library(${name} STATIC ${sources} ${batches})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    brevane_compile_options(${name})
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

# brevane_test(<name> SOURCES <files>... [DEPS <targets>...] [GOLDEN <folder>] [MAIL])
function(brevane_test name)
  cmake_parse_arguments(ARG "MAIL" "GOLDEN" "SOURCES;DEPS" ${ARGN})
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
  # The golden files' folder reaches the test through its environment, not a
  # compiled-in path, for the same reason as the build folder above.
  if(ARG_GOLDEN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "BREVANE_GOLDEN_DIR=${ARG_GOLDEN}")
  endif()
  # Any test may post: it opens the network module the build made.
  add_dependencies(${name} brevane_net_module)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "BREVANE_NET_MODULE=$<TARGET_FILE:brevane_net_module>")
  # A test that sends mail opens the SMTP client module the build made.
  if(ARG_MAIL)
    add_dependencies(${name} brevane_mail_module)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "BREVANE_MAIL_MODULE=$<TARGET_FILE:brevane_mail_module>")
  endif()
endfunction()

# brevane_module(<target> <file name> SOURCES <files>... DEPS <targets>...)
# A module the program opens when it first needs it (lib<file name>.so),
# written beside the program, where it looks for it.
function(brevane_module target file)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${file} LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/src/app)
  brevane_compile_options(${target})
endfunction()

# brevane_module_beside(<target> <module target>)
# A program of the build that uses the module gets a copy beside it, where
# the program's code looks (a benchmark, run by hand).
function(brevane_module_beside target module)
  add_dependencies(${target} ${module})
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}> $<TARGET_FILE_DIR:${target}>)
endfunction()

# brevane_module_check(<test name> <module target> <library>)
# The program finds the module beside it and does not link the library the
# module holds. The sanitizer build builds only the targets its tests are
# named after, and not the program.
function(brevane_module_check name module library)
  if(TARGET brevane AND NOT BREVANE_SANITIZE)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:brevane> -DMODULE=$<TARGET_FILE_NAME:${module}>
                     -DLIBRARY=${library} -P ${PROJECT_SOURCE_DIR}/tests/platform/modulebeside.cmake)
  endif()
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
