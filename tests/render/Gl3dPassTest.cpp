// The 3D pass in a real GL context (run under xvfb-run): its shaders build as GLSL 3.30 and as
// GLSL ES 3.00, what it draws lands where the cameras and renderers say, and each graphics
// quality level draws what its record says.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/EdgeSmoothing.h"
#include "engine/sdl/gl3d/Gl3dShaders.h"

namespace Korvu::Engine::Sdl {
namespace {

constexpr int kW = 320, kH = 180;

class Gl3dPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("KORVU_SOFTWARE_MSAA");
        Engine::ResetForTests();
        Application::SetQualityLevel(5);  // everything on, full resolution
        Open(false);
    }
    void TearDown() override {
        Engine::Shutdown();
        backend.Shutdown();
        Engine::ResetForTests();
        Application::SetQualityLevel(3);
    }
    // (Re)opens the window; `msaaInSoftware`: multisample even on a CPU rasteriser.
    void Open(bool msaaInSoftware) {
        backend.Shutdown();
        SdlBackendConfig config;
        config.window.width = kW;
        config.window.height = kH;
        config.window.multisampleInSoftware = msaaInSoftware;
        config.audio = false;
        std::string error;
        ASSERT_TRUE(backend.Init(config, error)) << error;
    }
    // Loads a scene made by `build` with a camera at z = -3 looking along +z.
    void Load(std::function<void()> build) {
        SceneRegistry::Add("Gl3dPassTestScene", [this, build](Scene&) {
            GameObject* camObj = GameObject::Create("Camera");
            camObj->transform().setPosition({0.0f, 0.0f, -3.0f});
            camera = camObj->AddComponent<Camera>();
            camera->setClearFlags(CameraClear::SolidColor);
            camera->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
            camera->setFieldOfView(40.0f);
            build();
        });
        ASSERT_TRUE(SceneManager::LoadScene("Gl3dPassTestScene"));
        Engine::Frame(1.0f / 60.0f);
    }
    Image Draw() {
        backend.RenderFrame();
        Image image = CaptureFramebuffer(backend.window().drawableWidth(), backend.window().drawableHeight());
        backend.Present();
        return image;
    }
    static glm::ivec3 At(const Image& image, float fx, float fy) {  // fractions, from the top left
        const int x = static_cast<int>(fx * (image.width - 1)), y = static_cast<int>(fy * (image.height - 1));
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The camera 3 m above a matt grey 6 m floor, looking straight down.
    void GreyFloorFromAbove() {
        camera->transform().setPosition({0.0f, 3.0f, 0.0f});
        camera->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        GameObject* floor = GameObject::Create("Floor");
        auto* r = floor->AddComponent<MeshRenderer>();
        r->setMesh(Mesh::Quad({6.0f, 6.0f}));
        auto m = std::make_shared<Material>("Grey");
        m->setColor({0.5f, 0.5f, 0.5f, 1.0f});
        m->setSmoothness(0.0f);
        r->setMaterial(m);
    }
    static std::shared_ptr<Material> Flat(const glm::vec4& colour) {
        auto m = std::make_shared<Material>("Flat");
        m->setColor(colour);
        m->setUnlit(true);
        return m;
    }

    SdlBackend backend;
    Camera* camera = nullptr;
};

TEST_F(Gl3dPassTest, ShadersBuildAsDesktopAndEsGlsl) {
    const std::string baked = std::string("#define KORVU_BAKED 1\n") + Gl3dShaders::kLitFragment;
    const char* programs[][2] = {{Gl3dShaders::kLitVertex, Gl3dShaders::kLitFragment},
                                 {Gl3dShaders::kLitVertex, baked.c_str()},
                                 {Gl3dShaders::kShadowVertex, Gl3dShaders::kShadowFragment},
                                 {Gl3dShaders::kRibbonVertex, Gl3dShaders::kRibbonFragment},
                                 {Gl3dShaders::kDepthVertex, Gl3dShaders::kDepthFragment},
                                 {EdgeSmoothing::kVertex, EdgeSmoothing::kFragment}};
    for (auto& p : programs) {
        std::string error;
        const unsigned id = Gl3dShaders::BuildProgram(p[0], p[1], false, error);
        EXPECT_NE(id, 0u) << error;
        glDeleteProgram(id);
    }
    // The same sources in an OpenGL ES 3.0 context, where the driver offers one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GLContext es = SDL_GL_CreateContext(backend.window().handle());
    if (!es) {
        SDL_GL_MakeCurrent(backend.window().handle(), backend.window().glContext());
        GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
    }
    for (auto& p : programs) {
        std::string error;
        const unsigned id = Gl3dShaders::BuildProgram(p[0], p[1], true, error);
        EXPECT_NE(id, 0u) << error;
        glDeleteProgram(id);
    }
    SDL_GL_MakeCurrent(backend.window().handle(), backend.window().glContext());
    SDL_GL_DeleteContext(es);
}

TEST_F(Gl3dPassTest, DrawsMeshesOfTheCameraLayersInFrontOfOthers) {
    MeshRenderer* red = nullptr;
    Load([&] {
        GameObject* box = GameObject::Create("Red");
        red = box->AddComponent<MeshRenderer>();
        red->setMesh(Mesh::Box({1.0f, 1.0f, 1.0f}));
        red->setMaterial(Flat({1.0f, 0.0f, 0.0f, 1.0f}));
        // A larger blue box behind it shows round its edges.
        GameObject* back = GameObject::Create("Blue");
        back->transform().setPosition({0.0f, 0.0f, 2.0f});
        auto* blue = back->AddComponent<MeshRenderer>();
        blue->setMesh(Mesh::Box({5.0f, 5.0f, 0.5f}));
        blue->setMaterial(Flat({0.0f, 0.0f, 1.0f, 1.0f}));
    });
    Image image = Draw();
    glm::ivec3 centre = At(image, 0.5f, 0.5f), side = At(image, 0.5f + 0.25f, 0.5f), corner = At(image, 0.02f, 0.02f);  // past both boxes
    EXPECT_GT(centre.r, 150);  // the near box hides the far one
    EXPECT_LT(centre.b, 40);
    EXPECT_GT(side.b, 150);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);  // the background colour

    // Off the camera's layers the near box is not drawn.
    red->gameObject()->setLayer(5);
    camera->setCullingMask(kAllLayers & ~(1u << 5));
    image = Draw();
    centre = At(image, 0.5f, 0.5f);
    EXPECT_GT(centre.b, 150);
    EXPECT_LT(centre.r, 40);
}

TEST_F(Gl3dPassTest, LampLightsTheFloorUnderItAndShadowsDarkenIt) {
    Load([&] {
        // Looking straight down at a grey floor, a spot lamp above it.
        GreyFloorFromAbove();
        GameObject* lampObj = GameObject::Create("Lamp");
        lampObj->transform().setPosition({0.0f, 1.0f, 0.0f});
        lampObj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});  // shining down
        auto* lamp = lampObj->AddComponent<Light>();
        lamp->setType(LightType::Spot);
        lamp->setSpotAngle(90.0f);
        lamp->setIntensity(3.0f);
        // A shadow on the floor to one side of the centre.
        GameObject* shadowObj = GameObject::Create("Shadow");
        shadowObj->transform().setPosition({-0.4f, 0.0005f, 0.0f});
        auto* shadow = shadowObj->AddComponent<ShadowQuad>();
        shadow->setSize(0.5f);
        shadow->setOpacity(0.9f);
    });
    const Image image = Draw();
    const glm::ivec3 centre = At(image, 0.5f, 0.5f), rim = At(image, 0.5f, 0.02f);
    // The spot's cone: lit under the lamp, dark outside it.
    EXPECT_GT(centre.g, 60);
    EXPECT_GT(centre.g, rim.g + 40);
    // 0.4 units off the centre at 3 units with a 40 degree view: about 10 % of the width.
    const glm::ivec3 a = At(image, 0.5f - 0.103f, 0.5f), b = At(image, 0.5f + 0.103f, 0.5f);
    EXPECT_GT(std::abs(a.g - b.g), 30) << a.g << " " << b.g;
}

TEST_F(Gl3dPassTest, LinesAreRibbonsOfTheirWorldWidth) {
    Load([&] {
        GameObject* obj = GameObject::Create("Line");
        auto* line = obj->AddComponent<LineRenderer>();
        line->SetPositions({{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
        line->setStartWidth(0.2f);
        line->setEndWidth(0.2f);
        line->setStartColor({0.0f, 1.0f, 0.0f, 1.0f});
        line->setEndColor({0.0f, 1.0f, 0.0f, 1.0f});
    });
    const Image image = Draw();
    // At 3 units with a 40 degree view, 0.2 units is about 9 % of the height.
    EXPECT_GT(At(image, 0.5f, 0.5f).g, 150);
    EXPECT_GT(At(image, 0.2f, 0.5f + 0.03f).g, 150);
    EXPECT_LT(At(image, 0.5f, 0.5f + 0.08f).g, 30);
}

}  // namespace
}  // namespace Korvu::Engine::Sdl

namespace Korvu::Engine::Sdl {
namespace {

// The quality levels in a real context: what each record switches on shows in the picture, a
// change of level shows on the next frame in the same window, and the captured image is always
// the window's whole final picture.
class GlQualityTest : public Gl3dPassTest {
protected:
    Image DrawAt(int level) {
        Application::SetQualityLevel(level);
        return Draw();
    }
    // The final picture, interface included, as the screenshot of this frame saves it.
    Image ScreenshotAt(int level) {
        Application::SetQualityLevel(level);
        const std::string file = ::testing::TempDir() + "korvu-quality-shot.png";
        backend.RenderFrame();
        backend.RequestScreenshotNow(file);
        backend.Present();
        Image image;
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
        if (!pixels) return {};
        image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
        stbi_image_free(pixels);
        std::remove(file.c_str());
        return image;
    }
    // Pixels whose red lies well between the two colours of a red on black edge (in rows y0..y1
    // as fractions from the top): what multisampling or a stretched image leaves along it.
    static int BlendedPixels(const Image& image, float y0 = 0.0f, float y1 = 1.0f) {
        int n = 0;
        for (int y = static_cast<int>(y0 * (image.height - 1)); y <= static_cast<int>(y1 * (image.height - 1)); ++y)
            for (int x = 0; x < image.width; ++x) {
                const int r = image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                if (r > 25 && r < 205) ++n;
            }
        return n;
    }
    // A red quad turned about the view axis, so its edges cross the pixel rows slantwise.
    void LoadSlantedQuad() {
        Load([] {
            GameObject* obj = GameObject::Create("Slanted");
            obj->transform().setLocalEulerAngles({0.0f, 0.0f, 20.0f});
            auto* r = obj->AddComponent<MeshRenderer>();
            r->setMesh(Mesh::Box({1.2f, 1.2f, 0.1f}));
            r->setMaterial(Flat({1.0f, 0.0f, 0.0f, 1.0f}));
        });
    }
};

TEST_F(GlQualityTest, ShadowsAndResolutionFollowTheLevelFromTheNextFrame) {
    Load([&] {
        GreyFloorFromAbove();
        GameObject* shadowObj = GameObject::Create("Shadow");
        shadowObj->transform().setPosition({-0.4f, 0.0005f, 0.0f});
        auto* shadow = shadowObj->AddComponent<ShadowQuad>();
        shadow->setSize(0.5f);
        shadow->setOpacity(0.9f);
    });
    SDL_Window* const window = backend.window().handle();
    struct Case {
        int level;
        bool shadow;
        int sceneWidth, sceneHeight;
    };
    // Down and up again: each change is drawn by the very next frame.
    for (const Case& c : {Case{5, true, kW, kH}, Case{3, false, 240, 135}, Case{4, true, kW, kH},
                          Case{0, false, 240, 135}, Case{2, true, kW, kH}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Image image = DrawAt(c.level);
        EXPECT_EQ(backend.renderer().sceneWidth(), c.sceneWidth);
        EXPECT_EQ(backend.renderer().sceneHeight(), c.sceneHeight);
        // The whole window is captured, whatever size the 3D image had, and the floor fills it.
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        EXPECT_GT(At(image, 0.98f, 0.98f).g, 20);
        const glm::ivec3 a = At(image, 0.5f - 0.103f, 0.5f), b = At(image, 0.5f + 0.103f, 0.5f);
        if (c.shadow)
            EXPECT_GT(std::abs(a.g - b.g), 30) << a.g << " " << b.g;
        else
            EXPECT_LT(std::abs(a.g - b.g), 6) << a.g << " " << b.g;
    }
    EXPECT_EQ(backend.window().handle(), window);  // no new window for any of it
}

TEST_F(GlQualityTest, ReflectionDetailAddsTheRoomToGlossySurfaces) {
    Load([&] {
        // A glossy black floor seen from straight above: what it shows is what it mirrors.
        camera->transform().setPosition({0.0f, 3.0f, 0.0f});
        camera->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        GameObject* floor = GameObject::Create("Floor");
        auto* r = floor->AddComponent<MeshRenderer>();
        r->setMesh(Mesh::Quad({20.0f, 20.0f}));
        auto m = std::make_shared<Material>("Lacquer");
        m->setColor({0.02f, 0.02f, 0.02f, 1.0f});
        m->setSmoothness(0.95f);
        r->setMaterial(m);
    });
    // Levels 3, 4 and 5 have reflection detail 0, 1 and 2; the floor is lit the same in each.
    int previous = -1;
    for (int level : {3, 4, 5}) {
        const glm::ivec3 c = At(DrawAt(level), 0.5f, 0.5f);
        const int brightness = c.r + c.g + c.b;
        EXPECT_GT(brightness, previous + 6) << "level " << level;
        previous = brightness;
    }
}

TEST_F(GlQualityTest, MultisamplingSmoothsEdgesUnlessTheRasteriserIsSoftware) {
    if (!backend.window().isSoftware()) {
        // On a GPU the levels multisample anyway.
        LoadSlantedQuad();
        EXPECT_GT(BlendedPixels(DrawAt(5)), 100);
        return;
    }
    // A CPU rasteriser leaves multisampling out; the cheap edge smoothing blends the edges instead.
    LoadSlantedQuad();
    EXPECT_GT(BlendedPixels(DrawAt(5)), 100);
    EXPECT_EQ(backend.renderer().sceneSamples(), 0);
    EXPECT_GT(backend.renderer().counters().smoothingPasses, 0u);
    // Asked to keep it, the same level blends the edges' pixels.
    Engine::Shutdown();
    Engine::ResetForTests();
    Open(true);
    LoadSlantedQuad();
    const Image smooth = DrawAt(5);
    EXPECT_GT(backend.renderer().sceneSamples(), 0);
    // About one pixel per row on each slanted side.
    EXPECT_GT(BlendedPixels(smooth), 100);
    EXPECT_EQ(smooth.width, kW);
    // The medium level has two samples: smooth as well, without the filter.
    const uint64_t filtered = backend.renderer().counters().smoothingPasses;
    EXPECT_GT(BlendedPixels(DrawAt(4)), 100);
    EXPECT_EQ(backend.renderer().counters().smoothingPasses, filtered);
}

TEST_F(GlQualityTest, InterfaceStaysSharpOverAReducedImage) {
    Load([&] {
        GameObject* floor = GameObject::Create("Red");
        auto* r = floor->AddComponent<MeshRenderer>();
        r->setMesh(Mesh::Box({10.0f, 10.0f, 0.1f}));
        r->setMaterial(Flat({1.0f, 0.0f, 0.0f, 1.0f}));
        GameObject* canvasObj = GameObject::Create("Canvas");
        canvasObj->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel", canvasObj);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->setAnchors({0.0f, 0.0f}, {0.5f, 1.0f});  // the left half of the screen
        rt->setSizeDelta({0.0f, 0.0f});
        auto* image = panel->AddComponent<Korvu::Engine::Image>();
        image->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    });
    const Image image = ScreenshotAt(3);
    ASSERT_EQ(backend.renderer().sceneWidth(), 240);
    ASSERT_EQ(image.width, kW);
    // Black over red: at full resolution the interface's edge is one step in every row, no ramp.
    EXPECT_LT(At(image, 0.45f, 0.5f).r, 10);
    EXPECT_GT(At(image, 0.55f, 0.5f).r, 205);
    EXPECT_EQ(BlendedPixels(image), 0);
}

// A lamp over a ball on a grey floor, seen from above: what the costly features add to it.
class GlLookTest : public GlQualityTest {
protected:
    // The lamp stands 0.5 m up, 0.6 m toward +x; the ball sits on the floor at the centre under a
    // probe whose room is a red wall on the -x side and the floor.
    void LoadBallUnderLamp(float clearCoat) {
        Load([&] {
            camera->transform().setPosition({0.0f, 1.2f, 0.0f});
            camera->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
            camera->setFieldOfView(20.0f);
            GameObject* room = GameObject::Create("Room");
            auto grey = std::make_shared<Material>("Grey");
            grey->setColor({0.5f, 0.5f, 0.5f, 1.0f});
            grey->setSmoothness(0.0f);
            grey->setBakedLighting(true);
            auto* floor = GameObject::Create("Floor", room)->AddComponent<MeshRenderer>();
            floor->setMesh(Mesh::Quad({4.0f, 4.0f})->Refined(0.1f));
            floor->setMaterial(grey);
            floor->setCastShadows(false);
            GameObject* wall = GameObject::Create("Wall", room);
            wall->transform().setPosition({-0.6f, 0.3f, 0.0f});
            auto* wallRenderer = wall->AddComponent<MeshRenderer>();
            wallRenderer->setMesh(Mesh::Box({0.05f, 0.6f, 2.0f}));
            wallRenderer->setMaterial(Flat({1.0f, 0.1f, 0.05f, 1.0f}));
            wallRenderer->setCastShadows(false);
            GameObject* probe = GameObject::Create("Probe", room);
            probe->transform().setLocalPosition({0.0f, 0.034f, 0.0f});
            probe->AddComponent<ReflectionProbe>();
            GameObject* lampObj = GameObject::Create("Lamp");
            lampObj->transform().setPosition({0.6f, 0.5f, 0.0f});
            lampObj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
            auto* lamp = lampObj->AddComponent<Light>();
            lamp->setType(LightType::Spot);
            lamp->setSpotAngle(160.0f);
            lamp->setIntensity(3.0f);
            lamp->setCastsShadows(true);
            GameObject* ballObj = GameObject::Create("Ball");
            ballObj->transform().setPosition({0.0f, 0.034f, 0.0f});
            ballObj->transform().setLocalScale(glm::vec3(0.068f));
            ball = ballObj->AddComponent<MeshRenderer>();
            ball->setMesh(Mesh::Sphere(0.5f, 32, 16));
            auto ivory = std::make_shared<Material>("Ivory");
            ivory->setColor({0.8f, 0.75f, 0.6f, 1.0f});
            ivory->setSmoothness(clearCoat > 0.0f ? 0.9f : 0.0f);
            ivory->setClearCoat(clearCoat);
            ball->setMaterial(ivory);
            GameObject* contactObj = GameObject::Create("Contact");
            contactObj->transform().setPosition({0.0f, 0.0005f, 0.0f});
            auto* contact = contactObj->AddComponent<ShadowQuad>();
            contact->setSize(0.08f);
            contact->setContact(true);
        });
    }
    // The picture's pixel at a world point, through the camera.
    glm::ivec3 AtWorld(const Image& image, const glm::vec3& world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return At(image, screen.x / static_cast<float>(image.width - 1),
                  1.0f - screen.y / static_cast<float>(image.height - 1));
    }
    // Luminance spread (standard deviation) of the pixels inside the ball's disc.
    static double BallSpread(const Image& image) {
        // 0.034 m at 1.17 m with a 20 degree view: about 0.16 of the height across the radius.
        const double cx = (image.width - 1) * 0.5, cy = (image.height - 1) * 0.5, r = image.height * 0.14;
        double sum = 0.0, sum2 = 0.0;
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
                const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
                const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                sum += l;
                sum2 += l * l;
                ++n;
            }
        const double mean = sum / n;
        return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    }

    MeshRenderer* ball = nullptr;
};

TEST_F(GlLookTest, LowQualityRunsNoCostlyPassAndHighRunsThemAll) {
    Application::SetQualityLevel(3);
    LoadBallUnderLamp(1.0f);
    const RenderCounters before = backend.renderer().counters();
    DrawAt(3);
    const RenderCounters low = backend.renderer().counters();
    EXPECT_EQ(low.shadowMapPasses, before.shadowMapPasses);
    EXPECT_EQ(low.environmentFaces, before.environmentFaces);
    EXPECT_EQ(backend.renderer().sceneSamples(), 0);
    DrawAt(5);
    const RenderCounters high = backend.renderer().counters();
    EXPECT_EQ(high.shadowMapPasses, low.shadowMapPasses + 1);  // the one lamp that casts shadows
    EXPECT_EQ(high.environmentFaces, low.environmentFaces + 6);
    // The room is taken once; it does not change, so the next picture reuses the cube map.
    ball->transform().setPosition({0.01f, 0.034f, 0.0f});
    DrawAt(5);
    EXPECT_EQ(backend.renderer().counters().environmentFaces, high.environmentFaces);
    EXPECT_EQ(backend.renderer().counters().shadowMapPasses, high.shadowMapPasses + 1);
}

TEST_F(GlLookTest, BallCastsItsShadowOnTheSideAwayFromTheLamp) {
    LoadBallUnderLamp(1.0f);
    // 1.6 cm beside the ball's rim on either side: the lamp's low light throws the shadow there.
    const glm::vec3 awayPoint{-0.05f, 0.0f, 0.0f}, lampPoint{0.05f, 0.0f, 0.0f};
    struct Case {
        int level;
        int leastDifference;  // away side darker than the lamp side by at least this much
    };
    for (const Case& c : {Case{5, 25}, Case{4, 25}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Image image = DrawAt(c.level);
        const glm::ivec3 away = AtWorld(image, awayPoint), lampSide = AtWorld(image, lampPoint);
        EXPECT_GT(lampSide.g - away.g, c.leastDifference) << lampSide.g << " " << away.g;
    }
    // Without shadow maps the floor round the ball is lit alike on both sides.
    const Image low = DrawAt(3);
    const glm::ivec3 away = AtWorld(low, awayPoint), lampSide = AtWorld(low, lampPoint);
    EXPECT_LT(std::abs(lampSide.g - away.g), 25) << lampSide.g << " " << away.g;
}

TEST_F(GlLookTest, PolishedBallMirrorsTheRoomBeyondAMatteBallsShading) {
    // Where the ball's surface turns 45 degrees toward -x, the view from above is mirrored
    // sideways, straight at the red wall.
    const glm::vec3 wallSide{-0.024f, 0.058f, 0.0f};
    LoadBallUnderLamp(0.0f);
    const Image matteImage = DrawAt(5);
    const glm::ivec3 matte = AtWorld(matteImage, wallSide);
    const double matteSpread = BallSpread(matteImage);
    Engine::Shutdown();
    Engine::ResetForTests();
    Open(false);
    LoadBallUnderLamp(1.0f);
    const Image polishedImage = DrawAt(5);
    const glm::ivec3 polished = AtWorld(polishedImage, wallSide);
    EXPECT_GT(polished.r - polished.g, matte.r - matte.g + 6) << polished.r << "," << polished.g << " matte "
                                                              << matte.r << "," << matte.g;
    // And the ball is not a flat disc either way: its shading spreads over the disc.
    EXPECT_GT(BallSpread(polishedImage), 10.0);
    EXPECT_GT(matteSpread, 10.0);
    // Without the probe (reflections off) that red is gone.
    ReflectionProbe::Visible().front()->gameObject()->SetActive(false);
    const glm::ivec3 plain = AtWorld(DrawAt(5), wallSide);
    EXPECT_LT(plain.r - plain.g, polished.r - polished.g - 4) << plain.r << "," << plain.g;
}

TEST_F(GlLookTest, AnUnchangedViewReusesTheLastPictureAndAChangeDrawsAnew) {
    LoadBallUnderLamp(1.0f);
    DrawAt(4);
    const RenderCounters first = backend.renderer().counters();
    const Image same = DrawAt(4);
    EXPECT_EQ(backend.renderer().counters().scenesDrawn, first.scenesDrawn);
    EXPECT_EQ(backend.renderer().counters().scenesReused, first.scenesReused + 1);
    EXPECT_EQ(backend.renderer().counters().shadowMapPasses, first.shadowMapPasses);
    // The reused picture is the whole picture, not a blank.
    EXPECT_GT(At(same, 0.5f, 0.5f).r, 60);
    // A ball, a light, the camera or a colour changing: drawn again.
    const glm::vec3 ballSide{0.185f, 0.06f, 0.0f};
    glm::ivec3 ballBefore;
    const std::function<void()> changes[] = {
        [&] { ball->transform().setPosition({0.2f, 0.034f, 0.0f}); },
        [&] { Light::Visible().front()->setIntensity(2.0f); },
        [&] {
            camera->transform().setPosition({0.0f, 1.3f, 0.0f});
            ballBefore = AtWorld(DrawAt(4), ballSide);
        },
        [&] { ball->material()->setColor({0.2f, 0.2f, 0.9f, 1.0f}); },
    };
    for (const auto& change : changes) {
        const uint64_t drawn = backend.renderer().counters().scenesDrawn;
        change();
        DrawAt(4);
        EXPECT_EQ(backend.renderer().counters().scenesDrawn, drawn + 1);
    }
    const glm::ivec3 ballNow = AtWorld(DrawAt(4), ballSide);
    EXPECT_GT(ballNow.b - ballNow.r, ballBefore.b - ballBefore.r + 20) << ballNow.r << " " << ballNow.b;
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
