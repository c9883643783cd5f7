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
#include "engine/Tween.h"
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
    void Open(bool msaaInSoftware, int width = kW, int height = kH) {
        backend.Shutdown();
        SdlBackendConfig config;
        config.window.width = width;
        config.window.height = height;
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
    // The frame as the window shows it.
    Image Draw() {
        backend.RenderFrame();
        Image image;
        backend.RequestCapture([&image](const Image& shown) { image = shown; });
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
    const char* programs[][2] = {{Gl3dShaders::kShadowVertex, Gl3dShaders::kShadowFragment},
                                 {Gl3dShaders::kRibbonVertex, Gl3dShaders::kRibbonFragment},
                                 {Gl3dShaders::kDepthVertex, Gl3dShaders::kDepthFragment},
                                 {EdgeSmoothing::kVertex, EdgeSmoothing::kFragment}};
    // The lit program's feature sets: each feature alone, the mixes the game draws, all at once.
    using F = Gl3dShaders::LitFeatures;
    auto with = [](auto set) {
        F f;
        set(f);
        return f;
    };
    const F lit[] = {
        F{},
        with([](F& f) { f.baked = true; }),
        with([](F& f) { f.unlit = f.textured = true; }),
        with([](F& f) { f.textured = true; }),
        with([](F& f) { f.coat = true; }),
        with([](F& f) { f.sheen = true; }),
        with([](F& f) { f.shadowMaps = 1; }),
        with([](F& f) { f.reflection = 1; }),
        with([](F& f) { f.probeFace = f.baked = f.textured = true; }),
        with([](F& f) { f.baked = f.textured = f.sheen = true, f.shadowMaps = 2, f.softShadows = true; }),
        with([](F& f) { f.coat = f.environment = true, f.reflection = 2, f.shadowMaps = 1; }),
        with([](F& f) {
            f.textured = f.coat = f.sheen = f.softShadows = f.environment = true;
            f.shadowMaps = 2;
            f.reflection = 2;
        }),
    };
    auto buildAll = [&](bool gles) {
        for (auto& p : programs) {
            std::string error;
            const unsigned id = Gl3dShaders::BuildProgram(p[0], p[1], gles, error);
            EXPECT_NE(id, 0u) << error;
            glDeleteProgram(id);
        }
        for (const F& f : lit) {
            std::string error;
            const unsigned id = Gl3dShaders::BuildLitProgram(f, gles, error);
            EXPECT_NE(id, 0u) << Gl3dShaders::LitDefines(f) << error;
            glDeleteProgram(id);
        }
    };
    buildAll(false);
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
    buildAll(true);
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

TEST_F(GlQualityTest, SlowFramesShrinkTheSoftware3DPictureOnlyWhenAdaptive) {
    if (!backend.window().isSoftware()) GTEST_SKIP() << "the pixel budget is a CPU rasteriser's";
    const QualitySettings& medium = QualitySettingsForLevel(4);
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "fixed");
        Engine::Shutdown();
        Engine::ResetForTests();
        Open(false, 1280, 720);
        Application::SetQualityLevel(4);
        backend.renderer().SetAdaptiveResolution(adaptive);
        Load([&] { GreyFloorFromAbove(); });
        DrawAt(4);
        const int fullWidth = backend.renderer().sceneWidth(), fullHeight = backend.renderer().sceneHeight();
        EXPECT_LE(static_cast<float>(fullWidth * fullHeight), medium.softwarePixels * 1.0e6f);
        // Frames three times as long as a 60 Hz frame allows, each with a new picture.
        for (int i = 0; i < 40; ++i) {
            camera->transform().setPosition({0.0f, 3.0f + 0.001f * static_cast<float>(i), 0.0f});
            backend.RenderFrame();
            backend.Present();
            backend.renderer().FrameShown(0.05, 1.0 / 60.0);
        }
        const Image image = DrawAt(4);
        const int width = backend.renderer().sceneWidth(), height = backend.renderer().sceneHeight();
        EXPECT_EQ(image.width, 1280);  // the window is whole whatever the picture's size
        if (!adaptive) {
            EXPECT_EQ(width, fullWidth);
            EXPECT_EQ(height, fullHeight);
            continue;
        }
        // Down to the level's floor, in the window's proportions.
        EXPECT_LT(width, fullWidth * 0.75);
        EXPECT_NEAR(static_cast<float>(width) * 9.0f / 16.0f, static_cast<float>(height), 2.0f);
        EXPECT_NEAR(static_cast<float>(width * height), medium.softwareLeastPixels * 1.0e6f,
                    medium.softwareLeastPixels * 1.0e6f * 0.02f);
        EXPECT_GT(backend.renderer().counters().budgetChanges, 0u);
    }
}

// Frames run as the game runs them (Engine::Frame through the backend): while nothing changes the
// window is left as it is, and any change in the 3D view or in what the interface draws shows.
TEST_F(GlQualityTest, AFrameWithNothingNewDrawsNothingAndAnyChangeShowsAgain) {
    Korvu::Engine::Image* panel = nullptr;
    Text* label = nullptr;
    RawImage* picture = nullptr;
    auto pixels = PixelImage::Create(4, 4, {200, 40, 40, 255});
    Load([&] {
        GreyFloorFromAbove();
        GameObject* canvasObj = GameObject::Create("Canvas");
        canvasObj->AddComponent<Canvas>();
        GameObject* panelObj = GameObject::Create("Panel", canvasObj);
        panelObj->AddComponent<RectTransform>()->setAnchors({0.1f, 0.1f}, {0.3f, 0.3f});
        panel = panelObj->AddComponent<Korvu::Engine::Image>();
        panel->setColor({0.2f, 0.3f, 0.8f, 1.0f});
        GameObject* labelObj = GameObject::Create("Label", canvasObj);
        labelObj->AddComponent<RectTransform>()->setAnchors({0.4f, 0.4f}, {0.9f, 0.6f});
        label = labelObj->AddComponent<Text>();
        label->setText("Idle");
        GameObject* pictureObj = GameObject::Create("Picture", canvasObj);
        pictureObj->AddComponent<RectTransform>()->setAnchors({0.7f, 0.7f}, {0.9f, 0.9f});
        picture = pictureObj->AddComponent<RawImage>();
        picture->setTexture(TextureRef{"", pixels});
    });
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0f / 60.0f);
    };
    frames(2);
    const RenderCounters settled = backend.renderer().counters();
    frames(3);
    const RenderCounters idle = backend.renderer().counters();
    EXPECT_EQ(idle.framesUnchanged, settled.framesUnchanged + 3);
    EXPECT_EQ(idle.framesShown, settled.framesShown);
    EXPECT_EQ(idle.scenesDrawn, settled.scenesDrawn);
    EXPECT_EQ(idle.smoothingPasses, settled.smoothingPasses);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool newPicture;  // the 3D view changed, not only the interface
    };
    const Case cases[] = {
        {"a colour fading", [&] {
             Tweens::To([&] { return panel->color(); }, [&](const glm::vec4& c) { panel->setColor(c); },
                        glm::vec4(0.2f, 0.3f, 0.8f, 0.0f), 0.5f);
         }, false},
        {"a moved panel", [&] { panel->rectTransform().setAnchors({0.15f, 0.1f}, {0.35f, 0.3f}); }, false},
        {"a new text", [&] { label->setText("Idle."); }, false},
        {"an image's pixels", [&] {
             pixels->SetPixel(1, 1, {10, 200, 10, 255});
             ++pixels->revision;
         }, false},
        {"a capture", [&] { backend.RequestCapture([](const Image&) {}); }, false},
        {"the camera", [&] { camera->transform().setPosition({0.0f, 3.1f, 0.0f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderCounters before = backend.renderer().counters();
        c.change();
        Engine::Frame(1.0f / 60.0f);
        const RenderCounters after = backend.renderer().counters();
        EXPECT_GT(after.framesShown, before.framesShown);
        EXPECT_EQ(after.scenesDrawn > before.scenesDrawn, c.newPicture);
        // Then nothing is new again.
        Tweens::KillAll();
        frames(2);
        const RenderCounters still = backend.renderer().counters();
        frames(2);
        EXPECT_EQ(backend.renderer().counters().framesShown, still.framesShown);
        EXPECT_EQ(backend.renderer().counters().framesUnchanged, still.framesUnchanged + 2);
    }
}

TEST_F(GlQualityTest, LightsForTheBakedRoomLeaveWhatIsLitPerPixelAlone) {
    Light* lamp = nullptr;
    Load([&] {
        // From above: a baked grey quad on the left, a grey one lit per pixel on the right, a
        // small lamp over the seam.
        camera->transform().setPosition({0.0f, 3.0f, 0.0f});
        camera->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        for (float x : {-1.0f, 1.0f}) {
            auto* r = GameObject::Create("Floor")->AddComponent<MeshRenderer>();
            r->gameObject()->transform().setPosition({x, 0.0f, 0.0f});
            r->setMesh(Mesh::Quad({2.0f, 4.0f})->Refined(0.1f));
            auto m = std::make_shared<Material>("Grey");
            m->setColor({0.5f, 0.5f, 0.5f, 1.0f});
            m->setSmoothness(0.0f);
            m->setBakedLighting(x < 0.0f);
            r->setMaterial(m);
        }
        GameObject* obj = GameObject::Create("Lamp");
        obj->transform().setPosition({0.0f, 0.4f, 0.0f});
        lamp = obj->AddComponent<Light>();
        lamp->setType(LightType::Point);
        lamp->setIntensity(2.0f);
        lamp->setRange(3.0f);
    });
    // The camera's view is mirrored left to right on screen; find each quad through it.
    const auto at = [&](const Image& image, float x) {
        const glm::vec3 s = camera->WorldToScreenPoint({x, 0.0f, 0.0f});
        return At(image, s.x / static_cast<float>(image.width - 1), 1.0f - s.y / static_cast<float>(image.height - 1));
    };
    const Image both = DrawAt(5);
    lamp->setBakedOnly(true);
    const Image bakedOnly = DrawAt(5);
    lamp->setIntensity(0.0f);  // out, yet a light: a scene without any would get a stand-in
    const Image none = DrawAt(5);
    const glm::ivec3 bakedLit = at(both, -0.3f), pixelLit = at(both, 0.3f);
    EXPECT_GT(bakedLit.g, at(none, -0.3f).g + 30);
    EXPECT_GT(pixelLit.g, at(none, 0.3f).g + 30);
    // A light for baked surfaces only: the baked quad as lit as before, the other as if it were off.
    EXPECT_NEAR(at(bakedOnly, -0.3f).g, bakedLit.g, 3);
    EXPECT_NEAR(at(bakedOnly, 0.3f).g, at(none, 0.3f).g, 3);
}

TEST_F(GlQualityTest, TheLitClothThrowsLightUpOnWhatStandsOnItNotOnTheApronUnderIt) {
    Load([&] {
        // A bright lamp straight down on the cloth plane; two white boxes beside its narrow cone,
        // one over the cloth, one below it where a table's apron is, seen from the side.
        camera->transform().setPosition({3.0f, 0.0f, 0.0f});
        camera->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        GameObject* lampObj = GameObject::Create("Lamp");
        lampObj->transform().setPosition({0.0f, 1.0f, 0.0f});
        lampObj->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* lamp = lampObj->AddComponent<Light>();
        lamp->setType(LightType::Spot);
        lamp->setSpotAngle(20.0f);
        lamp->setIntensity(60.0f);
        for (float y : {0.15f, -0.15f}) {
            auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
            r->gameObject()->transform().setPosition({0.7f, y, 0.0f});
            r->setMesh(Mesh::Box({0.1f, 0.1f, 0.6f}));
            auto m = std::make_shared<Material>("White");
            m->setColor({1.0f, 1.0f, 1.0f, 1.0f});
            m->setSmoothness(0.0f);
            r->setMaterial(m);
        }
    });
    const Image image = DrawAt(5);
    const auto at = [&](float y) {
        const glm::vec3 s = camera->WorldToScreenPoint({0.75f, y, 0.0f});
        return At(image, s.x / static_cast<float>(image.width - 1), 1.0f - s.y / static_cast<float>(image.height - 1));
    };
    const glm::ivec3 above = at(0.15f), below = at(-0.15f);
    EXPECT_GT(above.g, below.g + 20) << above.g << " " << below.g;
    EXPECT_GT(above.g, above.r);       // the cloth's green
    EXPECT_LE(below.g, below.r + 2);   // the apron keeps its own colour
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

TEST_F(GlLookTest, ABallSmallOnTheScreenDrawsItsCoarseVersionAndStillCastsItsShadow) {
    LoadBallUnderLamp(1.0f);
    auto fine = Mesh::Sphere(0.5f, 32, 16);
    fine->setLowDetail(Mesh::Sphere(0.5f, 12, 6));
    ball->setMesh(fine);
    struct Case {
        float fieldOfView;  // degrees: 20 shows the ball about 0.3 of the picture's height across
        bool coarse;
    };
    for (const Case& c : {Case{20.0f, false}, Case{140.0f, true}}) {
        SCOPED_TRACE("field of view " + std::to_string(c.fieldOfView));
        camera->setFieldOfView(c.fieldOfView);
        const uint64_t before = backend.renderer().counters().coarseDraws;
        const Image image = DrawAt(5);
        EXPECT_EQ(backend.renderer().counters().coarseDraws > before, c.coarse);
        // The shadow falls away from the lamp whichever version casts it.
        const glm::ivec3 away = AtWorld(image, {-0.05f, 0.0f, 0.0f}), lampSide = AtWorld(image, {0.05f, 0.0f, 0.0f});
        EXPECT_GT(lampSide.g - away.g, c.coarse ? 5 : 25) << lampSide.g << " " << away.g;
    }
}

TEST_F(GlLookTest, ABigFlatMeshIsLeftOutOnlyWhenItsBoundsLieOutsideTheView) {
    LoadBallUnderLamp(1.0f);
    // A 4 m sheet: its bounding sphere always reaches into this narrow downward view.
    auto* sheet = GameObject::Create("Sheet")->AddComponent<MeshRenderer>();
    sheet->setMesh(Mesh::Quad({4.0f, 4.0f}));
    sheet->setMaterial(Flat({0.0f, 0.2f, 1.0f, 1.0f}));
    sheet->setCastShadows(false);
    struct Case {
        glm::vec3 at;
        bool seen;  // drawn, and its blue on the picture's left edge
    };
    // Above the camera (out of view); beside the ball, reaching under the left half of the view.
    for (const Case& c : {Case{{0.0f, 1.3f, 0.0f}, false}, Case{{-2.1f, 0.05f, 0.0f}, true}}) {
        SCOPED_TRACE("sheet at y " + std::to_string(c.at.y));
        sheet->transform().setPosition(c.at);
        // Each picture differs from the one before (the ball moves), so each is drawn whole.
        sheet->gameObject()->SetActive(false);
        ball->transform().setPosition({0.001f, 0.034f, 0.0f});
        DrawAt(5);
        const uint64_t start = backend.renderer().counters().meshDraws;
        ball->transform().setPosition({0.0f, 0.034f, 0.0f});
        DrawAt(5);
        const uint64_t without = backend.renderer().counters().meshDraws - start;
        sheet->gameObject()->SetActive(true);
        ball->transform().setPosition({0.001f, 0.034f, 0.0f});
        const Image image = DrawAt(5);
        const uint64_t with = backend.renderer().counters().meshDraws - start - without;
        EXPECT_EQ(with, without + (c.seen ? 1 : 0));
        const glm::ivec3 left = At(image, 0.05f, 0.5f);
        EXPECT_EQ(left.b > left.r + 60, c.seen) << left.r << " " << left.g << " " << left.b;
    }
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
    // A ball, a light, the camera or a colour changing: drawn again. The lamp's shadow map only
    // when what casts shadows moved.
    const glm::vec3 ballSide{0.185f, 0.06f, 0.0f};
    glm::ivec3 ballBefore;
    struct Change {
        std::function<void()> apply;
        uint64_t shadowMaps;
    };
    const Change changes[] = {
        {[&] { ball->transform().setPosition({0.2f, 0.034f, 0.0f}); }, 1},
        {[&] { Light::Visible().front()->setIntensity(2.0f); }, 0},
        {[&] {
             camera->transform().setPosition({0.0f, 1.3f, 0.0f});
             ballBefore = AtWorld(DrawAt(4), ballSide);
         }, 0},
        {[&] { ball->material()->setColor({0.2f, 0.2f, 0.9f, 1.0f}); }, 0},
        {[&] { Light::Visible().front()->transform().setPosition({0.5f, 0.5f, 0.0f}); }, 1},
    };
    for (const Change& change : changes) {
        const RenderCounters before = backend.renderer().counters();
        change.apply();
        DrawAt(4);
        EXPECT_EQ(backend.renderer().counters().scenesDrawn, before.scenesDrawn + 1);
        EXPECT_EQ(backend.renderer().counters().shadowMapPasses, before.shadowMapPasses + change.shadowMaps);
    }
    const glm::ivec3 ballNow = AtWorld(DrawAt(4), ballSide);
    EXPECT_GT(ballNow.b - ballNow.r, ballBefore.b - ballBefore.r + 20) << ballNow.r << " " << ballNow.b;
}

TEST_F(GlLookTest, WhatMovesIsDrawnOverAKeptPictureOfWhatStandsStillAsIfDrawnWhole) {
    // The ball rolls under a still camera: from the third picture on the room comes from the
    // kept layer, with the ball's shadow drawn on it again. The same moment drawn whole shows the
    // same.
    const glm::vec3 end{0.06f, 0.034f, 0.02f};
    LoadBallUnderLamp(1.0f);
    for (int step = 4; step >= 1; --step) {
        ball->transform().setPosition(end * (1.0f - 0.1f * static_cast<float>(step)));
        DrawAt(4);
    }
    const RenderCounters before = backend.renderer().counters();
    ball->transform().setPosition(end);
    const Image layered = DrawAt(4);
    EXPECT_EQ(backend.renderer().counters().stillLayerReuses, before.stillLayerReuses + 1);
    EXPECT_EQ(backend.renderer().counters().stillLayers, before.stillLayers);  // kept, not drawn again
    Engine::Shutdown();
    Engine::ResetForTests();
    Open(false);
    LoadBallUnderLamp(1.0f);
    ball->transform().setPosition(end);
    // After a frame from elsewhere nothing stood still long enough to be kept.
    const glm::vec3 eye = camera->transform().position();
    camera->transform().setPosition(eye + glm::vec3(0.0f, 0.1f, 0.0f));
    DrawAt(4);
    camera->transform().setPosition(eye);
    const RenderCounters fresh = backend.renderer().counters();
    const Image whole = DrawAt(4);
    EXPECT_EQ(backend.renderer().counters().stillLayerReuses, fresh.stillLayerReuses);
    ASSERT_EQ(layered.rgba.size(), whole.rgba.size());
    int differing = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differing += std::abs(whole.rgba[i] - layered.rgba[i]) > 3;
    EXPECT_EQ(differing, 0);
    // The shadow is there in both: the side away from the lamp darker.
    const glm::ivec3 away = AtWorld(layered, end + glm::vec3(-0.05f, -0.034f, 0.0f));
    const glm::ivec3 lampSide = AtWorld(layered, end + glm::vec3(0.05f, -0.034f, 0.0f));
    EXPECT_GT(lampSide.g - away.g, 25) << lampSide.g << " " << away.g;
}

}  // namespace
}  // namespace Korvu::Engine::Sdl
