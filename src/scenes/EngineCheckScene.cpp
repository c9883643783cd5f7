/*
 * Paints a few images in memory, builds an interface tree out of them in one call, then leaves the
 * screen to callbacks and a per-frame behaviour. Build registers the painted images under fixed
 * names before it creates the widgets that refer to them by those names. The small helpers create
 * and place objects, and most hand back the part the caller still has to tune. The tree is put
 * together from back to front. Afterwards the button, slider and toggle act through their
 * listeners, while the driver on the canvas object turns the ring and watches for Escape.
 */
#include "scenes/EngineCheckScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace Korvu::App {
namespace {

using namespace Korvu::Engine;

constexpr glm::vec4 kCream{0.98f, 0.93f, 0.82f, 1.0f};
constexpr glm::vec4 kGold{0.90f, 0.70f, 0.32f, 1.0f};
constexpr glm::vec4 kWalnut{0.19f, 0.115f, 0.065f, 0.97f};
constexpr glm::vec4 kWalnutDeep{0.11f, 0.065f, 0.035f, 1.0f};
constexpr glm::vec4 kAmber{0.82f, 0.49f, 0.16f, 1.0f};

// Each name is used twice in Build, once to register the painted image and once to point a widget
// at it, so both uses go through the same constant.
constexpr const char* kBackdropTexture = "EngineCheck/Backdrop";
constexpr const char* kIvoryBallTexture = "EngineCheck/IvoryBall";
constexpr const char* kCueBallTexture = "EngineCheck/CueBall";

// Felt under a lamp: bright in the middle, dark towards the corners.
std::shared_ptr<PixelImage> MakeBackdrop() {
    auto img = PixelImage::Create(320, 180);
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            // Sampling at pixel centres keeps the pattern symmetric: x = 0 gives -0.997 and x =
            // 319 gives +0.997.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img->width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img->height) * 2.0f - 1.0f;
            // Height weighs more than width, so the light falls off faster towards the top and
            // bottom. The far corner reaches sqrt(0.8 + 1.1) = 1.38, just under the 1.4 that
            // scales the distance to 0..1.
            const float d = std::clamp(std::sqrt(u * u * 0.8f + v * v * 1.1f), 0.0f, 1.4f) / 1.4f;
            // The squared distance keeps the middle evenly bright. In a corner d is about 0.98,
            // which leaves a light of about 0.18, so the felt never turns fully to the dark
            // colour.
            const float light = 1.0f - d * d * 0.85f;
            const glm::vec3 c = glm::mix(glm::vec3(0.015f, 0.06f, 0.035f), glm::vec3(0.10f, 0.38f, 0.22f), light);
            img->SetPixel(x, y, glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f, 255));
        }
    }
    return img;
}

// A shaded billiard ball with a soft edge, lit from the upper left.
std::shared_ptr<PixelImage> MakeBall(glm::vec3 base) {
    const int n = 128;
    // The image starts fully transparent, and the loop leaves the pixels outside the ball as they
    // are.
    auto img = PixelImage::Create(n, n, {0, 0, 0, 0});
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.55f, 0.70f));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            // Rows count downwards while the light's y points up, so v is flipped: row 0 gives
            // +0.99.
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / n * 2.0f;
            const float r2 = u * u + v * v;
            // Distance to the rim in pixels, as the radius is n / 2 = 64. Alpha therefore ramps
            // over the last pixel: half a pixel inside the rim gives 0.5, and one pixel or more
            // gives 1.
            const float edge = std::clamp((1.0f - std::sqrt(r2)) * n * 0.5f, 0.0f, 1.0f);
            if (edge <= 0.0f) continue;
            // The pixel is taken as a point on a unit sphere facing the viewer, so z follows from
            // x and y and the vector already has length 1.
            const glm::vec3 normal(u, v, std::sqrt(std::max(0.0f, 1.0f - r2)));
            const float diffuse = std::max(0.0f, glm::dot(normal, light));
            // The viewer looks straight along z. The high power narrows the reflection to a small
            // highlight.
            const float shine = std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, normal), glm::vec3(0, 0, 1))), 40.0f);
            const glm::vec3 c = base * (0.22f + 0.85f * diffuse) + glm::vec3(shine * 0.9f);
            // Full diffuse light alone gives a factor of 1.07 and the highlight adds up to 0.9, so
            // the colour must be clamped before it is turned into bytes.
            img->SetPixel(x, y, glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f, edge * 255.0f));
        }
    }
    return img;
}

// Both anchors are set to one point of the parent, so the widget keeps the given size and moves
// with that point. The position is the offset of the pivot from it, with y pointing up.
GameObject* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                   glm::vec2 size) {
    GameObject* obj = GameObject::Create(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return obj;
}

// Follows the parent's size, less the same inset on all four sides.
GameObject* Stretched(const char* name, GameObject* parent, float inset = 0.0f) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<RectTransform>()->Stretch(inset, inset, inset, inset);
    return obj;
}

Text* Label(GameObject* obj, std::string text, float size, bool bold, glm::vec4 colour,
            TextAlign alignment = TextAlign::MiddleCenter) {
    auto* t = obj->AddComponent<Text>();
    t->setText(std::move(text));
    t->setFontSize(size);
    t->setBold(bold);
    t->setColor(colour);
    t->setAlignment(alignment);
    return t;
}

Panel* Fill(GameObject* obj, glm::vec4 colour, std::string sprite) {
    auto* p = obj->AddComponent<Panel>();
    p->setColor(colour);
    p->setSprite(std::move(sprite));
    return p;
}

// Title with a drop shadow: a dark copy a little below and to the right.
void ShadowedTitle(GameObject* parent, const char* name, std::string text, glm::vec2 position, glm::vec2 size,
                   float fontSize, glm::vec4 colour) {
    // The joined name is a temporary that lives until the end of this statement, so its pointer
    // holds only for the call.
    GameObject* shadow = Widget((std::string(name) + "Shadow").c_str(), parent, {0.5f, 1.0f}, {0.5f, 1.0f},
                                position + glm::vec2(4.0f, -6.0f), size);
    // The shadow takes a copy of the text and must come before the title, which moves the string
    // away.
    Label(shadow, text, fontSize, true, {0.0f, 0.0f, 0.0f, 0.55f});
    Label(Widget(name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, position, size), std::move(text), fontSize, true, colour);
}

// Keeps the check scene alive: the filling ring turns, Escape quits.
class CheckSceneDriver : public Behaviour {
public:
    // Set at the end of Build, after this behaviour has been added, so Update checks it for null.
    Image* ring = nullptr;

protected:
    void Update() override {
        // The remainder wraps the fill back to 0, one turn in 1 / 0.35 = 2.9 seconds. At 4 seconds
        // 1.4 becomes 0.4.
        if (ring) ring->setFillAmount(std::fmod(Time::time() * 0.35f, 1.0f));
        if (Input::WasKeyPressed(Key::Escape)) Application::Quit();
    }
};

}  // namespace

void EngineCheckScene::Build(Scene&) {
    Textures::Register(kBackdropTexture, MakeBackdrop());
    Textures::Register(kIvoryBallTexture, MakeBall({0.96f, 0.92f, 0.80f}));
    Textures::Register(kCueBallTexture, MakeBall({0.93f, 0.42f, 0.16f}));

    // The names of the canvas, panel, button, slider and toggle make up the widget paths in the
    // header. Renaming or reparenting one of them means changing its path there too.
    GameObject* canvasObj = GameObject::Create("CheckCanvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->setReferenceResolution({1920.0f, 1080.0f});
    canvas->setWidthHeightBlend(0.5f);
    auto* driver = canvasObj->AddComponent<CheckSceneDriver>();

    // Made first, since the layout relies on later siblings being drawn over earlier ones.
    auto* backdrop = Stretched("Backdrop", canvasObj)->AddComponent<Image>();
    backdrop->setSprite(kBackdropTexture);
    backdrop->setRaycastTarget(false);

    ShadowedTitle(canvasObj, "Title", "KORVU PYRAMID", {0.0f, -60.0f}, {1600.0f, 150.0f}, 124.0f, kGold);
    Label(Widget("Subtitle", canvasObj, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -205.0f}, {1400.0f, 60.0f}),
          "Russian billiards \u00B7 free pyramid", 40.0f, false, {kCream.r, kCream.g, kCream.b, 0.85f});

    // A rack of ten balls to the left of the panel and the struck ball to the right.
    const float ball = 74.0f;
    for (int row = 0, index = 0; row < 4; ++row) {
        for (int i = 0; i <= row; ++i, ++index) {
            // Rows stand 0.87 of a ball apart, close to sqrt(3) / 2, so neighbouring balls touch.
            // Each row is centred on y = -70: row 3 lies at x = -567 with balls from y = -181 to
            // 41. Its right edge, -530, stays clear of the panel, which starts at -410.
            const glm::vec2 p(-760.0f + static_cast<float>(row) * ball * 0.87f,
                              -70.0f + (static_cast<float>(i) - static_cast<float>(row) * 0.5f) * ball);
            std::string name = "RackBall" + std::to_string(index);
            auto* img = Widget(name.c_str(), canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, p, {ball, ball})
                            ->AddComponent<RawImage>();
            img->setTexture(TextureRef{kIvoryBallTexture, nullptr});
            img->setRaycastTarget(false);
        }
    }
    auto* cueBall = Widget("CueBall", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {600.0f, -70.0f}, {ball, ball})
                        ->AddComponent<RawImage>();
    cueBall->setTexture(TextureRef{kCueBallTexture, nullptr});
    cueBall->setRaycastTarget(false);

    // The panel with its shadow and a brass rim.
    GameObject* shadow = Widget("PanelShadow", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -70.0f}, {820.0f, 600.0f});
    Fill(shadow, {0.0f, 0.0f, 0.0f, 1.0f}, "UI/Shadow")->setRaycastTarget(false);
    GameObject* panel = Widget("Panel", canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -70.0f}, {820.0f, 600.0f});
    Fill(panel, kWalnut, "UI/Rounded");
    Fill(Stretched("Rim", panel, 12.0f), {kGold.r, kGold.g, kGold.b, 0.55f}, "UI/Frame")->setRaycastTarget(false);

    Label(Widget("Heading", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -34.0f}, {700.0f, 70.0f}), "Engine check", 54.0f,
          true, kCream);

    // The button: logs one line per click.
    GameObject* buttonObj = Widget("CheckButton", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -130.0f}, {520.0f, 110.0f});
    auto* button = buttonObj->AddComponent<Button>();
    button->setColor(kAmber);
    button->setSprite("UI/Rounded");
    StateColours colours;
    colours.highlighted = {1.12f, 1.10f, 1.04f, 1.0f};
    colours.pressed = {0.80f, 0.76f, 0.72f, 1.0f};
    button->setColors(colours);
    button->onClick.Add([] { Debug::Log("Check button clicked"); });
    Label(Stretched("Label", buttonObj), "PRESS ME", 46.0f, true, kCream);

    // Volume: a label, a slider with a fill image, and the value.
    Label(Widget("VolumeLabel", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {-250.0f, -295.0f}, {160.0f, 60.0f}), "Volume", 36.0f,
          false, kCream, TextAlign::MiddleLeft);
    // The top edge sits 16 lower than that of the label and the value because the slider is
    // thinner: -311 - 28 / 2 and -295 - 60 / 2 both put the centre at -325.
    GameObject* sliderObj = Widget("VolumeSlider", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {40.0f, -311.0f}, {360.0f, 28.0f});
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->setColor(kWalnutDeep);
    slider->setSprite("UI/Pill");
    auto* fill = Stretched("Fill", sliderObj)->AddComponent<Image>();
    fill->setColor(kGold);
    fill->setSprite("UI/Pill");
    fill->setType(ImageType::Filled);
    fill->setFillMethod(FillMethod::Horizontal);
    fill->setRaycastTarget(false);
    slider->setFillImage(fill);
    Text* value = Label(Widget("VolumeValue", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {300.0f, -295.0f}, {110.0f, 60.0f}),
                        "", 36.0f, true, kGold, TextAlign::MiddleRight);
    // The listener keeps a plain pointer to the value text, so that text must live as long as the
    // slider can report changes.
    slider->onValueChanged.Add([value](float v) {
        const std::string percent = std::to_string(std::lround(v * 100.0f)) + "%";
        // Compared before the text is replaced, so a drag logs once per whole percent: 0.701 and
        // 0.704 both read 70% and give one line.
        if (percent != value->text()) Debug::Log("Check volume: " + percent);
        value->setText(percent);
    });
    // Comes after the listener is added, because the value text starts empty and only the listener
    // writes it.
    slider->setValue(0.7f);

    // Sound: the whole row is the toggle; the box shows a mark while it is on.
    GameObject* toggleObj = Widget("SoundToggle", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {-40.0f, -400.0f}, {420.0f, 80.0f});
    auto* toggle = toggleObj->AddComponent<Toggle>();
    toggle->setColor({0.0f, 0.0f, 0.0f, 0.0f});  // the row itself is invisible; it only takes the clicks
    GameObject* box = Widget("Box", toggleObj, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    Fill(box, kWalnutDeep, "UI/Rounded");
    GameObject* mark = Widget("Mark", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {38.0f, 38.0f});
    Fill(mark, kGold, "UI/Rounded");
    toggle->setGraphic(mark);
    // The start state is set before the listener below is added, so it leaves no line in the log.
    toggle->SetIsOnQuietly(true);
    Label(Widget("Label", toggleObj, {0.0f, 0.5f}, {0.0f, 0.5f}, {92.0f, 0.0f}, {320.0f, 64.0f}), "Sound effects", 36.0f,
          false, kCream, TextAlign::MiddleLeft);
    toggle->onValueChanged.Add([](bool on) { Debug::Log(std::string("Check toggle: ") + (on ? "on" : "off")); });

    // A ring that fills round and round, over a dark disc.
    GameObject* ringObj = Widget("Ring", panel, {1.0f, 0.0f}, {1.0f, 0.0f}, {-44.0f, 44.0f}, {110.0f, 110.0f});
    Fill(ringObj, kWalnutDeep, "UI/Circle")->setRaycastTarget(false);
    // The ring is three stacked discs: the dark one is 110 wide, this fill 110 - 2 * 8 = 94 and
    // the hole 110 - 2 * 26 = 58. That leaves a gold band 18 thick.
    auto* ring = Stretched("Fill", ringObj, 8.0f)->AddComponent<Image>();
    ring->setColor(kGold);
    ring->setSprite("UI/Circle");
    ring->setType(ImageType::Filled);
    ring->setFillMethod(FillMethod::Radial360);
    ring->setFillOrigin(2);
    ring->setRaycastTarget(false);
    // Takes the panel's colour to look like an opening, and must come after the fill to cover its
    // middle.
    Fill(Stretched("Hole", ringObj, 26.0f), kWalnut, "UI/Circle")->setRaycastTarget(false);
    driver->ring = ring;

    Label(Widget("Footer", canvasObj, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {1200.0f, 50.0f}),
          "Esc quits", 30.0f, false, {kCream.r, kCream.g, kCream.b, 0.55f});
}

}  // namespace Korvu::App
