/*
 * Builds the main menu scene in code: one root object with the Lobby component, a camera that
 * flies in to its place, and a canvas with the title, menu and side buttons. The builders write
 * the camera, buttons and table size text straight into the Lobby's fields, so the component is
 * made first and handed to both. What the buttons do is not decided here; this code only makes
 * them and passes them on.
 */
#include "scenes/LobbyScene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneRegistry.h"
#include "engine/ui/Canvas.h"
#include "shell/lobby/Lobby.h"
#include "shell/platform/AppVersion.h"
#include "ui/controls/Animations.h"
#include "ui/controls/MotionAnimations.h"
#include "ui/controls/UILook.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"

namespace Korvu::GameLobby {

using namespace Korvu::Engine;
using namespace Korvu::UIControllers::Look;
using UIControllers::Controllers::ButtonAnimationController;
using UIControllers::Controllers::CameraCart;
using UIControllers::Controllers::CameraCartController;

namespace {

// Anchors are fractions of the parent, from (0, 0) at the bottom left to (1, 1) at the top right.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};

// Looks over the near left corner along the table, which fills the right of the screen.
constexpr glm::vec3 kCameraPosition{-2.7f, 2.1f, -3.3f};
constexpr glm::vec3 kCameraTarget{-0.35f, -0.25f, 0.2f};
constexpr float kCameraFieldOfView = 46.0f;
// On each entrance the camera glides in to its place from higher up and further round the corner,
// slowing as it arrives, looking at the table all the way.
constexpr glm::vec3 kCameraFlightStart{-3.9f, 3.0f, -2.2f};
constexpr glm::vec3 kCameraFlightMiddle{-3.4f, 2.5f, -3.0f};
constexpr float kCameraFlightSeconds = 1.4f;

// y is counted from the menu's top edge, so it is negative. The callers' values leave gaps of 15
// when y is the button's middle: PLAY covers 0 to -150, QUESTS -165 to -285. A changed height
// means moving the buttons below it.
Button* MenuButton(GameObject* menu, const char* name, const char* label, float y, glm::vec4 colour, float height) {
    Button* b = LabelButton(name, menu, {0.5f, 1.0f}, {0.0f, y}, {600.0f, height}, label, colour);
    b->gameObject()->AddComponent<ButtonAnimationController>();
    return b;
}

void BuildCamera(GameObject* root, Lobby* lobby) {
    GameObject* obj = GameObject::Create(LobbyScene::kCamera, root);
    obj->setTag(Camera::kMainCameraTag);
    auto* camera = obj->AddComponent<Camera>();
    camera->setFieldOfView(kCameraFieldOfView);
    camera->setNearClipPlane(0.05f);
    camera->setFarClipPlane(40.0f);
    obj->transform().setPosition(kCameraPosition);
    obj->transform().LookAt(kCameraTarget);
    lobby->_camera = camera;
    auto* cart = obj->AddComponent<CameraCart>();
    // The last point must stay the resting position set above, or the flight would end somewhere
    // else than the lobby's view.
    cart->path = {kCameraFlightStart, kCameraFlightMiddle, kCameraPosition};
    // The whole path counts as 1, so 1 / 1.4 covers about 0.71 of it a second.
    cart->speed = 1.0f / kCameraFlightSeconds;
    cart->ease = Ease::OutCubic;
    cart->lookAt = kCameraTarget;
    // Puts the camera at the start of the path, so the resting pose set above does not show before
    // the flight.
    cart->SetPosition(0.0f);
    auto* flight = obj->AddComponent<CameraCartController>();
    flight->_cart = cart;
    flight->_inAction = true;  // the full frame rate while it flies
}

void BuildMenu(GameObject* root, Lobby* lobby) {
    GameObject* canvasObj = GameObject::Create(LobbyScene::kCanvas, root);
    canvasObj->setLayer(kUILayer);
    canvasObj->AddComponent<Canvas>()->setSortOrder(10);

    // A dark veil on the left keeps the title and the menu clear of the room behind.
    GameObject* veil = Widget("Veil", canvasObj, {0.0f, 0.5f}, {330.0f, 0.0f}, {900.0f, 1400.0f});
    Fill(veil, {0.0f, 0.0f, 0.0f, 0.55f}, kShadow);

    GameObject* title = Widget("Title", canvasObj, kTopLeft, {400.0f, -190.0f}, {700.0f, 260.0f});
    // The dark copy is made before the gold one and sits 5 to the right and 6 down, so its edge
    // shows as a shadow.
    Label(Widget("TitleShadow", title, {0.5f, 0.62f}, {5.0f, -6.0f}, {700.0f, 160.0f}), "KORVU", 150.0f, true,
          {0.0f, 0.0f, 0.0f, 0.6f});
    Label(Widget("Korvu", title, {0.5f, 0.62f}, {0.0f, 0.0f}, {700.0f, 160.0f}), "KORVU", 150.0f, true, kGold);
    Label(Widget("Pyramid", title, {0.5f, 0.16f}, {0.0f, 0.0f}, {700.0f, 80.0f}), "P Y R A M I D", 58.0f, true, kCream);
    Fill(Widget("Rule", title, {0.5f, 0.0f}, {0.0f, -18.0f}, {420.0f, 5.0f}), {kGold.r, kGold.g, kGold.b, 0.7f}, kPill);
    Label(Widget("Tagline", title, {0.5f, 0.0f}, {0.0f, -60.0f}, {700.0f, 60.0f}), "RUSSIAN BILLIARDS", 30.0f, false,
          {kCream.r, kCream.g, kCream.b, 0.7f});

    // The menu's items pop in one after another.
    GameObject* menu = Widget("Menu", canvasObj, kTopLeft, {400.0f, -720.0f}, {600.0f, 560.0f});
    lobby->_playButton = MenuButton(menu, "PlayButton", "PLAY", -75.0f, kAmber, 150.0f);
    lobby->_questsButton = MenuButton(menu, "QuestsButton", "QUESTS", -225.0f, kFelt, 120.0f);
    lobby->_trainingButton = MenuButton(menu, "TrainingButton", "TRAINING", -360.0f, kFelt, 120.0f);
    lobby->_onlineButton = MenuButton(menu, "OnlineButton", "ONLINE", -495.0f, kWalnutDeep, 120.0f);
    menu->AddComponent<UIControllers::Controllers::MainMenuAnimationController>();

    Button* settings = RoundButton("SettingsButton", canvasObj, kTopRight, {-100.0f, -100.0f}, 130.0f, "");
    // The button has no text; three bars 11 high and 24 apart make its menu icon.
    for (float y : {-24.0f, 0.0f, 24.0f})
        Fill(Widget("Bar", settings->gameObject(), {0.5f, 0.5f}, {0.0f, y}, {58.0f, 11.0f}), kGold, kPill);
    settings->gameObject()->AddComponent<ButtonAnimationController>();
    lobby->_settingsButton = settings;

    Button* table = LabelButton("TableSizeButton", canvasObj, kBottomRight, {-250.0f, 95.0f}, {400.0f, 120.0f}, "",
                                kWalnutDeep);
    Fill(Stretched("Rim", table->gameObject(), 6.0f), {kGold.r, kGold.g, kGold.b, 0.6f}, kFrame);
    table->gameObject()->AddComponent<ButtonAnimationController>();
    lobby->_tableSizeButton = table;
    // The label starts empty and is handed over for the lobby to fill. The lookup relies on
    // LabelButton naming its text child "Label"; under another name this line would dereference
    // null.
    lobby->_tableSizeText = table->gameObject()->FindChild("Label")->GetComponent<Text>();

    Label(Widget("Version", canvasObj, kBottomLeft, {150.0f, 40.0f}, {260.0f, 50.0f}),
          std::string("v") + Platform::AppVersion::Current(), 26.0f, false, {kCream.r, kCream.g, kCream.b, 0.45f});
}

}  // namespace

void LobbyScene::Build(Scene&) {
    UIControllers::LobbyWindowTemplates::RegisterAll();
    GameObject* root = GameObject::Create(kRoot);
    // The fields are filled in by the two calls below, before the builder returns and its objects
    // wake.
    auto* lobby = root->AddComponent<Lobby>();
    BuildCamera(root, lobby);
    BuildMenu(root, lobby);
}

void LobbyScene::Register() { SceneRegistry::Add(kName, &Build); }

}  // namespace Korvu::GameLobby
