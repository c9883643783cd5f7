#include "engine/sdl/gl3d/Gl3dShaders.h"

#include <epoxy/gl.h>

namespace Korvu::Engine::Sdl::Gl3dShaders {

// Linear colour in, display colour out: a filmic shoulder keeps the lamp's highlights soft.
#define KORVU_DISPLAY_COLOUR                                                       \
    "vec3 displayColour(vec3 c) {\n"                                               \
    "    c = max(c, vec3(0.0));\n"                                                 \
    "    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);\n"          \
    "    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));\n"                       \
    "}\n"

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
uniform vec4 uColour;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uTextureST;
uniform float uSmoothness;
uniform float uMetallic;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPos[6];     // xyz position, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[6];     // xyz direction the light shines, w: range
uniform vec4 uLightColour[6];  // rgb colour times intensity
uniform vec4 uLightCone[6];    // x: cos of the outer half angle, y: cos of the inner one
uniform int uReflection;       // 0 none, 1 ambient along the normal, 2 the room along the reflection
)" KORVU_DISPLAY_COLOUR R"(
void main() {
    vec4 base = uColour;
    if (uHasTexture != 0) {
        // Images keep their rows from the top; a mesh's v runs up from the image's bottom row.
        vec2 st = vUv * uTextureST.xy + uTextureST.zw;
        vec4 t = texture(uTexture, vec2(st.x, 1.0 - st.y));
        base *= vec4(pow(t.rgb, vec3(2.2)), t.a);
    }
    if (uUnlit != 0) {
        fragColour = vec4(displayColour(base.rgb + uEmission), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0 && !gl_FrontFacing) n = -n;
    float nv = max(dot(n, v), 0.0);
    float gloss = exp2(1.0 + 11.0 * uSmoothness);
    float norm = (gloss + 8.0) / 25.1327;
    vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
    float rim = 1.0 - nv;
    float rim2 = rim * rim;
    vec3 fresnel = f0 + (vec3(1.0) - f0) * (rim2 * rim2 * rim) * uSmoothness * uSmoothness;
    vec3 diffuse = base.rgb * (1.0 - uMetallic);

    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = diffuse * hemi;
    if (uReflection == 1) {
        colour += fresnel * hemi * (0.25 + 0.75 * uSmoothness);
    } else if (uReflection >= 2) {
        // The room along the mirrored view ray: the cloth below, dim walls, the lamp's glow above,
        // the sharper the glossier the surface.
        vec3 r = reflect(-v, n);
        vec3 room = mix(uAmbientGround, uAmbientSky, smoothstep(-0.35, 0.35, r.y));
        room += uAmbientSky * 24.0 * pow(max(r.y, 0.0), exp2(2.0 + 5.0 * uSmoothness)) * uSmoothness;
        colour += fresnel * room * (0.25 + 0.75 * uSmoothness);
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
        float nl = max(dot(n, l), 0.0);
        if (nl <= 0.0 || att <= 0.0) continue;
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), gloss) * norm;
        colour += uLightColour[i].rgb * att * nl * (diffuse + fresnel * spec);
    }
    colour += uEmission;
    fragColour = vec4(displayColour(colour), base.a);
}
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
void main() {
    float r = length(vLocal);
    float a = 1.0 - smoothstep(0.0, 1.0, r);
    a *= a;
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
