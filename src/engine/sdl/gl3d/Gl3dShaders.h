#pragma once
// GLSL sources of the 3D pass. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00;
// ProgramSource() puts the right version line (and the ES precision) in front.
#include <string>

namespace Korvu::Engine::Sdl::Gl3dShaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kDepthVertex;    // shadow maps: depth only
extern const char* const kDepthFragment;

std::string ProgramSource(const char* body, bool gles);

// Compiles and links; on failure returns 0 and sets `error` to the driver's log.
unsigned int BuildProgram(const char* vertex, const char* fragment, bool gles, std::string& error);

}  // namespace Korvu::Engine::Sdl::Gl3dShaders
