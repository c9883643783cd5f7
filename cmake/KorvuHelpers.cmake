# Warnings for the project's own code. Never -ffast-math: the physics must repeat bit for bit.
function(korvu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O3 reports overlapping copies inside std::string concatenation that cannot happen
  # (a known false -Wrestrict); that check is off for those compilers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # The sanitizers' instrumentation makes GCC see uninitialized reads inside the standard library
  # (std::regex, std::function) that the normal build, which keeps the check, does not report.
  if(KORVU_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# add_subdirectory for every child of DIR that has a CMakeLists.txt, in name order.
function(korvu_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# korvu_library(NAME korvu_physics SOURCES ... DEPS ...): a subsystem library rooted at src/.
function(korvu_library)
  cmake_parse_arguments(K "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${K_NAME} STATIC ${K_SOURCES})
  target_include_directories(${K_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${K_NAME} PUBLIC ${K_DEPS})
  korvu_warnings(${K_NAME})
endfunction()

# Programs built in the current folder find the source assets through an "assets" link beside
# them, as an installed program finds its own; nothing of the source tree is compiled in.
function(korvu_link_assets)
  file(CREATE_LINK ${KORVU_ASSETS_DIR} ${CMAKE_CURRENT_BINARY_DIR}/assets SYMBOLIC)
endfunction()

# korvu_test(NAME physics_tests LABEL unit|physics|e2e SOURCES ... DEPS ...)
function(korvu_test)
  cmake_parse_arguments(K "" "NAME;LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${K_NAME} ${K_SOURCES})
  target_include_directories(${K_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${K_NAME} PRIVATE ${K_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${K_NAME} PRIVATE KORVU_ASSETS_DIR="${KORVU_ASSETS_DIR}")
  korvu_warnings(${K_NAME})
  korvu_link_assets()
  # Tests that do not choose a data folder write theirs in the build tree, never in the user's.
  gtest_discover_tests(${K_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${K_LABEL}
                       ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data")
endfunction()

# korvu_executables(OUT DIR): every executable target defined in DIR and the folders below it.
function(korvu_executables out dir)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    korvu_executables(below ${child})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
