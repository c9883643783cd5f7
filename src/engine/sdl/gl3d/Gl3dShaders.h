#pragma once
// GLSL sources of the 3D pass. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00;
// ProgramSource() puts the right version line (and the ES precision) in front.
#include <cstdint>
#include <string>

namespace Korvu::Engine::Sdl::Gl3dShaders {

// The lit programs' sources: built with LitDefines() in front (BuildLitProgram).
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

// What one lit program draws: the frame's shadow maps and room probe, and the surface's own
// features. What a program lacks is left out of its code.
struct LitFeatures {
    bool baked = false;        // lamp light per vertex
    bool unlit = false;        // colour and emission only
    bool textured = false;
    bool coat = false;         // a clear coat (the balls' varnish)
    bool sheen = false;        // a napped cloth
    int shadowMaps = 0;        // lamp shadow maps read, 0..2
    bool softShadows = false;  // four taps per lookup
    bool environment = false;  // the room probe's cube map is bound
    int reflection = 0;        // the level's reflection detail, 0..2
    bool probeFace = false;    // drawing a face of the room probe
    uint32_t Key() const;
};

// The #define lines that pick `features` out of kLitVertex and kLitFragment.
std::string LitDefines(const LitFeatures& features);
unsigned int BuildLitProgram(const LitFeatures& features, bool gles, std::string& error);

}  // namespace Korvu::Engine::Sdl::Gl3dShaders
