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

# Where each library's headers are published, one include root per library.
set(KORVU_PUBLISHED_HEADERS ${CMAKE_BINARY_DIR}/published-headers)
# The project's libraries with the project libraries each links (korvu_write_library_links).
set(KORVU_LIBRARY_LINKS ${CMAKE_BINARY_DIR}/korvu-library-links.txt)

# korvu_publish_headers(TARGET [HEADER ...]): publishes the current folder's headers (or the ones
# named) under their paths below src/, in an include root of TARGET's own. A dependent thus finds
# the headers of the libraries it links, and no other folder of src/.
function(korvu_publish_headers target)
  set(headers ${ARGN})
  if(NOT headers)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${KORVU_PUBLISHED_HEADERS}/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    get_filename_component(header ${header} ABSOLUTE)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# korvu_library(NAME korvu_physics SOURCES ... [HEADERS ...] DEPS ...): a subsystem library of a
# folder of src/, publishing that folder's headers (or HEADERS, when two libraries share a folder).
function(korvu_library)
  cmake_parse_arguments(K "" "NAME" "SOURCES;HEADERS;DEPS" ${ARGN})
  add_library(${K_NAME} STATIC ${K_SOURCES})
  korvu_publish_headers(${K_NAME} ${K_HEADERS})
  target_link_libraries(${K_NAME} PUBLIC ${K_DEPS})
  korvu_warnings(${K_NAME})
endfunction()

# korvu_write_library_links(FILE): one line per library of the project, "name: the project
# libraries it links", for the layer check's cycle test. Called once every folder is added.
function(korvu_write_library_links file)
  korvu_project_targets(libraries "LIBRARY$")
  set(text "")
  foreach(library ${libraries})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${library} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${library} LINK_LIBRARIES)
    endif()
    set(own)
    foreach(dep ${deps})
      if(dep IN_LIST libraries)
        list(APPEND own ${dep})
      endif()
    endforeach()
    string(JOIN " " own ${own})
    string(APPEND text "${library}: ${own}\n")
  endforeach()
  file(WRITE ${file} "${text}")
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

# korvu_project_folders(OUT): the project's folders that have a CMakeLists.txt, the top one first.
function(korvu_project_folders out)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(found)
  while(dirs)
    list(POP_FRONT dirs dir)
    list(APPEND found ${dir})
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${children})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# korvu_project_targets(OUT TYPE_REGEX): every target of the project whose type matches.
function(korvu_project_targets out pattern)
  korvu_project_folders(dirs)
  set(found)
  foreach(dir ${dirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${pattern}")
        list(APPEND found ${target})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
