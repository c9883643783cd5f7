#include "engine/sdl/gl3d/Gl3dShaders.h"

#include <epoxy/gl.h>

namespace Korvu::Engine::Sdl::Gl3dShaders {

// Linear colour in, display colour out: a filmic curve with the display's gamma built in, so the
// lamps' highlights roll off softly and no power function runs per pixel.
#define KORVU_DISPLAY_COLOUR                                                       \
    "vec3 displayColour(vec3 c) {\n"                                               \
    "    vec3 x = max(vec3(0.0), c * 1.15 - 0.004);\n"                             \
    "    return (x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06);\n"           \
    "}\n"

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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vBaked;
out vec2 vBakedShadow;
out vec4 vShadow0;  // the point in the shadow maps, nudged off the surface along its normal
out vec4 vShadow1;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec4 lifted = vec4(world.xyz + normalize(vNormal) * 0.0025, 1.0);
    vShadow0 = uShadowMatrix[0] * lifted;
    vShadow1 = uShadowMatrix[1] * lifted;
    vUv = aUv;
    vBaked = aBaked;
    vBakedShadow = aBakedShadow;
    gl_Position = uViewProj * world;
}
)";

// Built twice: as it stands for surfaces lit per pixel, and with KORVU_BAKED defined for those
// whose lamp light comes per vertex (vBaked), which then skip the per-pixel lamp loop.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vBaked;
in vec2 vBakedShadow;
in vec4 vShadow0;
in vec4 vShadow1;
layout(location = 0) out vec4 fragColour;
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uTextureST;
uniform float uSmoothness;
uniform float uMetallic;
uniform float uClearCoat;
uniform float uSheen;
uniform vec3 uEmission;
uniform int uUnlit;
uniform int uOutput;           // 0 the display, 1 a room probe (linear, square root encoded)
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;   // the floor's and the lit cloth's bounce from below
uniform int uLightCount;
uniform vec4 uLightPos[6];     // xyz position, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[6];     // xyz direction the light shines, w: range
uniform vec4 uLightColour[6];  // rgb colour times intensity
uniform vec4 uLightCone[6];    // x: cos of the outer half angle, y: cos of the inner one, z: shadow map + 1
uniform int uReflection;       // 0 none, 1 ambient along the normal, 2 the room along the reflection
uniform samplerCube uEnvironment;
uniform int uHasEnvironment;   // the room probe's cube map is bound
uniform float uEnvironmentLod; // its last mip level
uniform int uShadowCount;      // shadow maps bound (0..2)
uniform int uShadowTaps;       // 1 or 4 filtered taps
uniform int uReceiveShadows;
uniform vec3 uShadowColour[2]; // the shadow-casting lamps' colour times intensity (baked surfaces)
uniform highp sampler2DShadow uShadowMap0;
uniform highp sampler2DShadow uShadowMap1;
uniform vec2 uShadowTexel;     // one texel of each map
)" KORVU_DISPLAY_COLOUR R"(
vec3 toLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
// Where the point lies in shadow map k, or false outside the map.
bool shadowCoord(int k, out vec3 q) {
    vec4 p = k == 0 ? vShadow0 : vShadow1;
    if (p.w <= 0.0) return false;
    q = p.xyz / p.w * 0.5 + 0.5;
    q.z -= 0.0004;
    return q.x > 0.0 && q.y > 0.0 && q.x < 1.0 && q.y < 1.0 && q.z < 1.0;
}
// One filtered tap (the sampler's own 2x2 comparison), or four round it for softer edges. Each map
// has its own function: a sampler picked at run time would read both maps on some drivers.
float filtered0(vec3 q) {
    if (uShadowTaps < 4) return texture(uShadowMap0, q);
    float r = uShadowTexel.x;
    return 0.25 * (texture(uShadowMap0, q + vec3(-r, -r, 0.0)) + texture(uShadowMap0, q + vec3(r, -r, 0.0)) +
                   texture(uShadowMap0, q + vec3(-r, r, 0.0)) + texture(uShadowMap0, q + vec3(r, r, 0.0)));
}
float filtered1(vec3 q) {
    if (uShadowTaps < 4) return texture(uShadowMap1, q);
    float r = uShadowTexel.y;
    return 0.25 * (texture(uShadowMap1, q + vec3(-r, -r, 0.0)) + texture(uShadowMap1, q + vec3(r, -r, 0.0)) +
                   texture(uShadowMap1, q + vec3(-r, r, 0.0)) + texture(uShadowMap1, q + vec3(r, r, 0.0)));
}
// How much of shadow-casting lamp k reaches the point: 1 lit, 0 in the shadow of a ball or the cue.
float visibility(int k) {
    if (k >= uShadowCount || uReceiveShadows == 0) return 1.0;
    vec3 q;
    if (!shadowCoord(k, q)) return 1.0;
    return k == 0 ? filtered0(q) : filtered1(q);
}
vec3 finish(vec3 colour, float alpha) {
    if (uOutput == 1) return sqrt(clamp(colour, 0.0, 1.0));
    return displayColour(colour);
}
void main() {
    vec4 base = uColour;
    if (uHasTexture != 0) {
        // Images keep their rows from the top; a mesh's v runs up from the image's bottom row.
        vec2 st = vUv * uTextureST.xy + uTextureST.zw;
        vec4 t = texture(uTexture, vec2(st.x, 1.0 - st.y));
        base *= vec4(toLinear(t.rgb), t.a);
    }
    if (uUnlit != 0) {
        fragColour = vec4(finish(base.rgb + uEmission, base.a), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0 && !gl_FrontFacing) n = -n;
    float nv = max(dot(n, v), 0.0);
    vec3 diffuse = base.rgb * (1.0 - uMetallic);
    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour;
#ifdef KORVU_BAKED
    {
        vec3 light = hemi + vBaked + uShadowColour[0] * vBakedShadow.x * visibility(0) +
                     uShadowColour[1] * vBakedShadow.y * visibility(1);
        colour = diffuse * light;
        if (uSheen > 0.0) {
            // Fibres standing up from the weave catch the light at grazing angles.
            float grazing = 1.0 - nv;
            colour += (diffuse * 0.6 + 0.02) * light * uSheen * grazing * grazing * grazing;
        }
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
        // The varnish: a mirror over the colour whose share grows toward the rim.
        float coatF = uClearCoat * (0.04 + 0.96 * rim5);
        float coatGloss = 900.0;
        float coatNorm = (coatGloss + 8.0) / 25.1327;
        float wrap = 0.35 * uClearCoat;
        colour = diffuse * hemi;
        vec3 r = reflect(-v, n);
        vec3 room = mix(uAmbientGround, uAmbientSky, smoothstep(-0.35, 0.35, r.y));
        if (uHasEnvironment != 0 && uReflection >= 1) {
            float lod = uEnvironmentLod * (1.0 - max(uSmoothness, uClearCoat));
            vec3 e = textureLod(uEnvironment, r, lod).rgb;
            room = e * e;
        } else if (uReflection >= 2) {
            // The room along the mirrored view ray: the cloth below, dim walls, the lamp's glow above,
            // the sharper the glossier the surface.
            room += uAmbientSky * 24.0 * pow(max(r.y, 0.0), exp2(2.0 + 5.0 * uSmoothness)) * uSmoothness;
        } else if (uReflection == 1) {
            room = hemi;
        }
        if (uReflection >= 1) {
            colour += fresnel * room * (0.25 + 0.75 * uSmoothness) * (1.0 - uClearCoat);
            colour = colour * (1.0 - coatF) + room * coatF * 1.4;
        }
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
            if (uLightCone[i].z > 0.5) att *= visibility(int(uLightCone[i].z) - 1);
            vec3 h = normalize(l + v);
            float nh = max(dot(n, h), 0.0);
            float spec = pow(nh, gloss) * norm * max(nl, 0.0);
            vec3 c = uLightColour[i].rgb * att;
            colour += c * (diffuse * lit * (1.0 - coatF) + fresnel * spec);
            if (uClearCoat > 0.0) colour += c * uClearCoat * pow(nh, coatGloss) * coatNorm * 0.05 * max(nl, 0.0);
        }
    }
#endif
    colour += uEmission;
    fragColour = vec4(finish(colour, base.a), base.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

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

const char* const kRibbonFragment = R"(
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = vec4(pow(clamp(vColour.rgb, 0.0, 1.0), vec3(1.0 / 2.2)), vColour.a);
}
)";

std::string ProgramSource(const char* body, bool gles) {
    std::string s = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    return s + body;
}

namespace {

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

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
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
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
