# korvu-pyramid: the game executable. The command line and the registration of the scenes (built
# in src/scenes) live in korvu_app so the tests can reach them without a window.
file(GLOB KORVU_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(REMOVE_ITEM KORVU_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)

add_library(korvu_app STATIC ${KORVU_APP_SOURCES})
target_include_directories(korvu_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(korvu_app PUBLIC korvu_scenes korvu_replay korvu_loader korvu_ads korvu_cue korvu_core korvu_shell korvu_engine CLI11::CLI11)
target_compile_definitions(korvu_app PRIVATE KORVU_VERSION="${PROJECT_VERSION}")
korvu_warnings(korvu_app)

add_executable(korvu-pyramid ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(korvu-pyramid PRIVATE korvu_app korvu_engine_sdl)
korvu_warnings(korvu-pyramid)
korvu_link_assets()
install(TARGETS korvu-pyramid RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
