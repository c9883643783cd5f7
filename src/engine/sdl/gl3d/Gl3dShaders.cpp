/*
 * Holds the GLSL source of the 3D pass as strings and turns it into linked GL programs. For the
 * lit program, a feature set becomes a block of defines that is put in front of both stages, so
 * one pair of sources yields many variants; the depth, drop shadow and ribbon sources are fixed.
 * Each build runs the same way: the version header goes on top, the two stages are compiled, then
 * linked. Failure at any step returns 0 and leaves the driver's log in the caller's error string.
 * Nothing is cached here, and building needs a current GL context.
 */
#include "engine/sdl/gl3d/Gl3dShaders.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace Korvu::Engine::Sdl::Gl3dShaders {

// Linear colour in, display colour out: a filmic curve with the display's gamma built in, so the
// lamps' highlights roll off softly and no power function runs per pixel.
#define KORVU_DISPLAY_COLOUR                                                       \
    "vec3 displayColour(vec3 c) {\n"                                               \
    "    vec3 x = max(vec3(0.0), c * 1.15 - 0.004);\n"                             \
    "    return (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);\n"           \
    "}\n"

// The lit programs are built once per feature set (LitDefines): the features a draw lacks are
// compiled out rather than skipped at run time, since a CPU rasteriser runs every branch.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aBaked;        // lamp light worked out per vertex (baked surfaces)
layout(location = 4) in vec2 aBakedShadow;  // of it, the light of the two shadow-casting lamps
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix[2];  // world to each lamp shadow map's clip space
uniform vec4 uBounceArea;       // xz from and to: where the lit cloth throws its light back up
out vec3 vWorld;
out vec3 vNormal;
#if KORVU_TEXTURED
out vec2 vUv;
#endif
#if KORVU_BAKED
out vec3 vBaked;
out vec2 vBakedShadow;
#endif
#if KORVU_SHADOW_MAPS > 0
out vec4 vShadow0;  // the point in the shadow maps, nudged off the surface along its normal
#endif
#if KORVU_SHADOW_MAPS > 1
out vec4 vShadow1;
#endif
out float vBounce;  // how much of that light reaches the point
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Above the cloth and near the table only: nothing bounces onto the apron under it.
    vec2 outside = max(max(uBounceArea.xy - world.xz, world.xz - uBounceArea.zw), vec2(0.0));
    vBounce = clamp(world.y * 60.0 + 0.3, 0.0, 1.0) * (1.0 - smoothstep(0.0, 1.0, length(outside)));
#if KORVU_SHADOW_MAPS > 0
    vec4 lifted = vec4(world.xyz + normalize(vNormal) * 0.0025, 1.0);
    vShadow0 = uShadowMatrix[0] * lifted;
#endif
#if KORVU_SHADOW_MAPS > 1
    vShadow1 = uShadowMatrix[1] * lifted;
#endif
#if KORVU_TEXTURED
    vUv = aUv;
#endif
#if KORVU_BAKED
    vBaked = aBaked;
    vBakedShadow = aBakedShadow;
#endif
    gl_Position = uViewProj * world;
}
)";

// KORVU_BAKED: the lamp light comes per vertex (vBaked) and the per-pixel lamp loop is left out.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
#if KORVU_TEXTURED
in vec2 vUv;
#endif
#if KORVU_BAKED
in vec3 vBaked;
in vec2 vBakedShadow;
#endif
#if KORVU_SHADOW_MAPS > 0
in vec4 vShadow0;
#endif
#if KORVU_SHADOW_MAPS > 1
in vec4 vShadow1;
#endif
in float vBounce;
layout(location = 0) out vec4 fragColour;
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform vec4 uTextureST;
uniform float uSmoothness;
uniform float uMetallic;
uniform float uClearCoat;
uniform float uSheen;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;   // the floor's light from below
uniform vec3 uBounce;          // the lit cloth's, near the table (vBounce)
uniform int uLightCount;
uniform vec4 uLightPos[6];     // xyz position, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[6];     // xyz direction the light shines, w: range
uniform vec4 uLightColour[6];  // rgb colour times intensity
uniform vec4 uLightCone[6];    // x: cos of the outer half angle, y: cos of the inner one, z: shadow map + 1
uniform samplerCube uEnvironment;
uniform float uEnvironmentLod; // its last mip level
uniform int uProbeBox;         // 1: the probe's room is the box uBoxMin..uBoxMax round uProbeCentre
uniform vec3 uProbeCentre;
uniform vec3 uBoxMin;
uniform vec3 uBoxMax;
uniform vec3 uShadowColour[2]; // the shadow-casting lamps' colour times intensity (baked surfaces)
uniform highp sampler2DShadow uShadowMap0;
uniform highp sampler2DShadow uShadowMap1;
uniform vec2 uShadowTexel;     // one texel of each map
)" KORVU_DISPLAY_COLOUR R"(
vec3 toLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
#if KORVU_SHADOW_MAPS > 0
// Where the point lies in a shadow map, or false outside it.
bool shadowCoord(vec4 p, out vec3 q) {
    q = p.xyz / max(p.w, 1e-9) * 0.5 + 0.5;
    q.z -= 0.0004;
    return p.w > 0.0 && q.x > 0.0 && q.y > 0.0 && q.x < 1.0 && q.y < 1.0 && q.z < 1.0;
}
// One filtered tap (the sampler's own 2x2 comparison), or four round it for softer edges. Each map
// has its own function: a sampler picked at run time would read both maps on some drivers.
float filtered0(vec3 q) {
#if KORVU_SOFT_SHADOWS
    float r = uShadowTexel.x;
    return 0.25 * (texture(uShadowMap0, q + vec3(-r, -r, 0.0)) + texture(uShadowMap0, q + vec3(r, -r, 0.0)) +
                   texture(uShadowMap0, q + vec3(-r, r, 0.0)) + texture(uShadowMap0, q + vec3(r, r, 0.0)));
#else
    return texture(uShadowMap0, q);
#endif
}
#endif
#if KORVU_SHADOW_MAPS > 1
float filtered1(vec3 q) {
#if KORVU_SOFT_SHADOWS
    float r = uShadowTexel.y;
    return 0.25 * (texture(uShadowMap1, q + vec3(-r, -r, 0.0)) + texture(uShadowMap1, q + vec3(r, -r, 0.0)) +
                   texture(uShadowMap1, q + vec3(-r, r, 0.0)) + texture(uShadowMap1, q + vec3(r, r, 0.0)));
#else
    return texture(uShadowMap1, q);
#endif
}
#endif
// How much of each shadow-casting lamp reaches the point: 1 lit, 0 in the shadow of a ball or the cue.
vec2 visibility() {
    vec2 lit = vec2(1.0);
#if KORVU_SHADOW_MAPS > 0
    vec3 q;
    if (shadowCoord(vShadow0, q)) lit.x = filtered0(q);
#endif
#if KORVU_SHADOW_MAPS > 1
    vec3 q1;
    if (shadowCoord(vShadow1, q1)) lit.y = filtered1(q1);
#endif
    return lit;
}
// A room probe holds light up to 4 (the lamps' glow) as the square root of a quarter of it.
vec3 finish(vec3 colour) {
#if KORVU_PROBE_FACE
    return sqrt(clamp(colour * 0.25, 0.0, 1.0));
#else
    return displayColour(colour);
#endif
}
#if KORVU_ENVIRONMENT
// Where the probe sees what the reflected ray `r` from this point meets: the wall, floor or
// ceiling of its box room, looked at from the probe.
vec3 probeDirection(vec3 r) {
    if (uProbeBox == 0) return r;
    vec3 safe = mix(r, mix(vec3(-1e-4), vec3(1e-4), step(0.0, r)), lessThan(abs(r), vec3(1e-4)));
    vec3 t = (mix(uBoxMin, uBoxMax, step(0.0, r)) - vWorld) / safe;
    return vWorld + r * max(min(min(t.x, t.y), t.z), 0.0) - uProbeCentre;
}
#endif
void main() {
    vec4 base = uColour;
#if KORVU_TEXTURED
    // Images keep their rows from the top; a mesh's v runs up from the image's bottom row.
    vec2 st = vUv * uTextureST.xy + uTextureST.zw;
#if KORVU_COAT
    // A ball's number from a sharper mip level: crisp on a small ball, and a ball is few pixels.
    vec4 t = texture(uTexture, vec2(st.x, 1.0 - st.y), -1.0);
#else
    vec4 t = texture(uTexture, vec2(st.x, 1.0 - st.y));
#endif
    base *= vec4(toLinear(t.rgb), t.a);
#endif
#if KORVU_UNLIT
    fragColour = vec4(finish(base.rgb + uEmission), base.a);
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0 && !gl_FrontFacing) n = -n;
    float nv = max(dot(n, v), 0.0);
    vec3 diffuse = base.rgb * (1.0 - uMetallic);
    vec3 ground = uAmbientGround + uBounce * vBounce;
    vec3 hemi = mix(ground, uAmbientSky, n.y * 0.5 + 0.5);
    vec2 shadowLit = visibility();
#if KORVU_SHEEN
    // Fibres standing up from a napped cloth catch the light at grazing angles.
    float grazing = 1.0 - nv;
    float sheen = uSheen * grazing * grazing * grazing;
#endif
    vec3 colour;
#if KORVU_BAKED
    {
        vec3 light = hemi + vBaked + uShadowColour[0] * vBakedShadow.x * shadowLit.x +
                     uShadowColour[1] * vBakedShadow.y * shadowLit.y;
        colour = diffuse * light;
#if KORVU_SHEEN
        colour += (diffuse * 0.6 + 0.02) * light * sheen;
#endif
    }
#else
    {
        float gloss = exp2(1.0 + 11.0 * uSmoothness);
        float norm = (gloss + 8.0) / 25.1327;
        vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
        float rim = 1.0 - nv;
        float rim2 = rim * rim;
        float rim5 = rim2 * rim2 * rim;
        vec3 fresnel = f0 + (vec3(1.0) - f0) * rim5 * uSmoothness * uSmoothness;
#if KORVU_COAT
        // The varnish: a mirror over the colour whose share grows toward the rim.
        float coatF = uClearCoat * (0.06 + 0.94 * rim2 * rim2);
        float wrap = 0.35 * uClearCoat;
#else
        float coatF = 0.0;
        float wrap = 0.0;
#endif
        colour = diffuse * hemi;
        vec3 lampLight = hemi;  // what the sheen scatters
        vec3 r = reflect(-v, n);
        vec3 room = mix(ground, uAmbientSky, smoothstep(-0.35, 0.35, r.y));
        // The room probe is taken from the middle of the cloth: right for what lies on it (the
        // balls' varnish), not for what stands round or below it, which mirrors the plain room.
#if KORVU_ENVIRONMENT && KORVU_COAT
        float lod = uEnvironmentLod * (1.0 - max(uSmoothness, uClearCoat));
        vec3 e = textureLod(uEnvironment, probeDirection(r), lod).rgb;
        room = e * e * 4.0;
#elif KORVU_REFLECTION >= 2
        // The room along the mirrored view ray: the cloth below, dim walls, the lamp's glow above,
        // the sharper the glossier the surface.
        room += uAmbientSky * 24.0 * pow(max(r.y, 0.0), exp2(2.0 + 5.0 * uSmoothness)) * uSmoothness;
#elif KORVU_REFLECTION == 1
        room = hemi;
#endif
#if KORVU_REFLECTION >= 1
        colour += fresnel * room * (0.25 + 0.75 * uSmoothness) * (1.0 - uClearCoat);
        colour = colour * (1.0 - coatF) + room * coatF * 1.8;
#endif
        for (int i = 0; i < 6; ++i) {
            if (i >= uLightCount) break;
            vec3 l;
            float att = 1.0;
            if (uLightPos[i].w < 0.5) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist2 = dot(d, d);
                l = d * inversesqrt(max(dist2, 1e-8));
                float range = max(uLightDir[i].w, 1e-3);
                float q = dist2 / (range * range);
                float fade = clamp(1.0 - q * q, 0.0, 1.0);
                att = fade * fade / (1.0 + dist2);
                if (uLightPos[i].w > 1.5)
                    att *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-l, uLightDir[i].xyz));
            }
            float nl = dot(n, l);
            float lit = max((nl + wrap) / (1.0 + wrap), 0.0);
            if (lit <= 0.0 || att <= 0.0) continue;
#if KORVU_SHADOW_MAPS > 0
            float map = uLightCone[i].z;
            att *= map > 1.5 ? shadowLit.y : (map > 0.5 ? shadowLit.x : 1.0);
#endif
            vec3 h = normalize(l + v);
            float nh = max(dot(n, h), 0.0);
            float spec = pow(nh, gloss) * norm * max(nl, 0.0);
            vec3 c = uLightColour[i].rgb * att;
            colour += c * (diffuse * lit * (1.0 - coatF) + fresnel * spec);
            lampLight += c * lit;
#if KORVU_COAT
            // The lamp's shade mirrored in the varnish: a small bright disc with a crisp edge.
            colour += c * (uClearCoat * 4.0 * smoothstep(0.984, 0.991, nh) * max(nl, 0.0));
#endif
        }
#if KORVU_SHEEN
        colour += (diffuse * 0.6 + 0.02) * lampLight * sheen;
#endif
    }
#endif
    colour += uEmission;
    fragColour = vec4(finish(colour), base.a);
#endif
}
)";

// Writes one define per feature, settling combinations on the way so that the shader sources need
// not. Unlit wins over baked and shadow maps: baked and unlit with two maps gives KORVU_BAKED 0,
// KORVU_UNLIT 1 and KORVU_SHADOW_MAPS 0. The result ends in a newline, so a shader body can follow
// directly.
std::string LitDefines(const LitFeatures& f) {
    // A feature that is off is still defined, as 0. The sources test the names with plain #if, and
    // GLSL ES rejects a name there that was never defined.
    auto line = [](const char* name, int value) { return "#define " + std::string(name) + " " + std::to_string(value) + "\n"; };
    return line("KORVU_BAKED", f.baked && !f.unlit) + line("KORVU_UNLIT", f.unlit) + line("KORVU_TEXTURED", f.textured) +
           line("KORVU_COAT", f.coat) + line("KORVU_SHEEN", f.sheen) +
           line("KORVU_SHADOW_MAPS", f.unlit ? 0 : std::clamp(f.shadowMaps, 0, 2)) +
           line("KORVU_SOFT_SHADOWS", f.softShadows) + line("KORVU_ENVIRONMENT", f.environment && f.reflection >= 1) +
           line("KORVU_REFLECTION", std::clamp(f.reflection, 0, 2)) + line("KORVU_PROBE_FACE", f.probeFace);
}

// Packs the features into the low 12 bits, so that sets with equal keys also get equal defines.
// Textured, coat, two shadow maps, soft shadows and reflection 1 give 4 + 8 + 64 + 128 + 512 =
// 716. The reverse does not hold: baked with unlit has another key than unlit alone, though both
// produce the same text. A new feature needs a bit of its own here as well as a line in
// LitDefines, or two different programs would share a key.
uint32_t LitFeatures::Key() const {
    return static_cast<uint32_t>(baked) | static_cast<uint32_t>(unlit) << 1 | static_cast<uint32_t>(textured) << 2 |
           static_cast<uint32_t>(coat) << 3 | static_cast<uint32_t>(sheen) << 4 |
           static_cast<uint32_t>(std::clamp(shadowMaps, 0, 2)) << 5 | static_cast<uint32_t>(softShadows) << 7 |
           static_cast<uint32_t>(environment) << 8 | static_cast<uint32_t>(std::clamp(reflection, 0, 2)) << 9 |
           static_cast<uint32_t>(probeFace) << 11;
}

// Returns a linked program that the caller must delete, or 0 with the reason in `error`. The
// fragment source fixes its light arrays and its loop at six, so a change to Gl3dPass::kMaxLights
// has to be made there too.
unsigned int BuildLitProgram(const LitFeatures& features, bool gles, std::string& error) {
    // Both stages must get the same defines, since varyings such as vUv and vShadow0 exist only
    // under their feature. A fragment stage that reads an input the vertex stage does not write
    // fails to link.
    const std::string defines = LitDefines(features);
    // The joined strings are temporaries that live until this whole statement ends, so the
    // pointers stay valid throughout the call.
    return BuildProgram((defines + kLitVertex).c_str(), (defines + kLitFragment).c_str(), gles, error);
}

// Reads the position alone, at the same location as the lit vertex shader, so a mesh's vertex
// array can serve both. The model matrix is applied to the point first, which costs two
// matrix-vector products per vertex and no matrix product.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The white output carries no information. Depth comes from the rasteriser, as the shader does not
// write it.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Lays a flat quad in the world's xz plane at the height of uCentre; the corner's second
// coordinate becomes z. vLocal reaches length 1 where the corner is 0.5 from the middle, so uSize
// is the blob's diameter: with uSize 0.06 the shadow has faded out 0.03 from its centre.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform float uSize;
out vec2 vLocal;
void main() {
    vLocal = aCorner * 2.0;
    vec3 world = uCentre + vec3(aCorner.x * uSize, 0.0, aCorner.y * uSize);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Fades from full opacity in the middle to nothing at length 1, so the quad's corners beyond that
// stay clear. Halfway out the smoothstep gives 0.5, squared to 0.25; with uCore at 1 that is cubed
// to about 0.016, while the middle stays at 1. The colour skips the display curve and is not
// multiplied by its alpha, which is left to blending.
const char* const kShadowFragment = R"(
in vec2 vLocal;
layout(location = 0) out vec4 fragColour;
uniform vec4 uColour;  // rgb colour, a opacity
uniform float uCore;   // 0: a soft blob; toward 1 a tight dark core (a contact shadow)
void main() {
    float r = length(vLocal);
    float a = 1.0 - smoothstep(0.0, 1.0, r);
    a *= a;
    a = mix(a, a * a * a, uCore);
    fragColour = vec4(uColour.rgb, uColour.a * a);
}
)";

// There is no model matrix, so ribbon vertices must already be in world space. Colours are
// interpolated as given and converted per pixel in the fragment stage.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Uses a plain 2.2 gamma rather than the filmic curve of the lit surfaces, so a ribbon colour of 1
// stays 1 where displayColour would give about 0.86. The clamp comes first because pow is
// undefined for a negative base. Alpha passes through unchanged.
const char* const kRibbonFragment = R"(
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = vec4(pow(clamp(vColour.rgb, 0.0, 1.0), vec3(1.0 / 2.2)), vColour.a);
}
)";

// The version directive has to come before everything else, so defines belong in `body` and never
// in front of this result. GLSL ES gives fragment shaders no default float precision, hence the
// precision lines; desktop GLSL needs none.
std::string ProgramSource(const char* body, bool gles) {
    std::string s = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    return s + body;
}

namespace {

// Returns a shader the caller must delete, or 0 after writing the stage and the driver's log to
// `error`. On success `error` is left as it was, so the return value is what tells the outcome.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // GL copies the text during this call, so `source` need not outlive it. The null length array
    // means the string is read up to its terminator.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 when there is no log. Keeping at
        // least one zero byte makes the message end cleanly in that case too.
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // Appending through c_str() stops at the first terminator, so the buffer's trailing zeros
        // do not end up inside the message.
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Compiles and links one program, which then belongs to the caller. Each failure path frees what
// was made before it and returns 0, so there is nothing for the caller to clean up. The vertex
// stage goes first, and if it fails the fragment stage is not tried, so `error` describes one
// stage at a time.
unsigned int BuildProgram(const char* vertex, const char* fragment, bool gles, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, ProgramSource(vertex, gles), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, ProgramSource(fragment, gles), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program is deleted. Doing
    // this straight after linking covers both the success and the failure path below.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // Stages that compile on their own can still fail here, for instance when their varyings do
    // not match, so the link has its own check and log.
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.c_str();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace Korvu::Engine::Sdl::Gl3dShaders
