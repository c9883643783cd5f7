/*
 * Builds the match's score plate and banners under the base interface's root and gives the match
 * setters to drive them. Create makes the object, adds the component and runs Build at once, so
 * the setters have their widgets as soon as it returns; Init then sets the score to zero. The
 * take-ball and foul banners follow the states made in CreateStates, while the other three are
 * switched by direct calls. All five banners sit in the same place, so whoever shows one must have
 * hidden the one before it.
 */
#include "gameui/PVEGameUIManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "gameui/GameUIParts.h"
#include "gameui/PVEUIStates.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"

namespace Korvu::Game::UI {

using Engine::GameObject;
using Engine::Text;
namespace Look = UIControllers::Look;

namespace {

// scoreText returns a reference, so its fallback has to outlive the call; a temporary string would
// dangle.
const std::string kNoText;

// A banner low in the middle, over the near end of the table, so the play at the far end stays in
// view; it never takes a touch, so the balls under it stay tappable.
GameObject* Banner(const char* name, GameObject* parent, const char* text, glm::vec4 fill, glm::vec4 colour) {
    GameObject* banner = Look::Widget(name, parent, {0.5f, 0.0f}, {0.0f, 125.0f}, {900.0f, 100.0f});
    Look::Fill(banner, fill, Look::kPill);
    Look::Label(Look::Stretched("Text", banner, 10.0f), text, 40.0f, true, colour);
    banner->SetActive(false);
    return banner;
}

}  // namespace

PVEGameUIManager* PVEGameUIManager::Create(GameObject* parent) {
    GameObject* obj = GameObject::Create("PVEGameUI", parent);
    auto* manager = obj->AddComponent<PVEGameUIManager>();
    manager->Build();
    return manager;
}

void PVEGameUIManager::Build() {
    // A second pass would add another container and point the references at the new widgets,
    // leaving the old ones on screen with nothing to drive them. This method only reads _built.
    if (_built) return;
    // The base goes first, because its _root is the parent of everything below.
    GameBaseUIManager::Build();
    GameObject* container = Look::Stretched("PVEGameUIContainer", _root.get());
    _matchContainer = container;

    // The score plate between the menu and the view buttons: "You  p:c  CPU".
    GameObject* plate = Look::Widget("ScorePlate", container, {0.5f, 1.0f}, {0.0f, -90.0f}, {520.0f, 130.0f});
    // Opaque, and the same rounded shape as its rim, so nothing shows through or round it.
    Look::Fill(plate, {Look::kWalnut.r, Look::kWalnut.g, Look::kWalnut.b, 1.0f}, Look::kRounded);
    Look::Fill(Look::Stretched("Rim", plate, 6.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f}, Look::kFrame);
    Look::Label(Look::Widget("PlayerCaption", plate, {0.0f, 0.5f}, {95.0f, 0.0f}, {150.0f, 60.0f}), "You", 38.0f,
                true, Look::kGold);
    Look::Label(Look::Widget("OpponentCaption", plate, {1.0f, 0.5f}, {-95.0f, 0.0f}, {150.0f, 60.0f}), "CPU", 38.0f,
                true, Look::kGold);
    _score = Look::Label(Look::Widget("Score", plate, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 110.0f}), "0:0", 76.0f,
                         true, Look::kCream);

    // The fills sort the banners: felt for the one that asks for a tap, dark red for the foul, and
    // half-clear black for those that only tell whose break or turn it is.
    const glm::vec4 shade{0.0f, 0.0f, 0.0f, 0.55f};
    const glm::vec4 warning{0.55f, 0.08f, 0.05f, 0.85f};
    _takeBallUIPanel = Banner("TakeBallUIPanel", container, kTakeBallText, Look::kFelt, Look::kCream);
    _foulUIPanel = Banner("FoulUIPanel", container, kFoulText, warning, Look::kCream);
    _opponentsBreakPanel = Banner("OpponentsBreakPanel", container, kOpponentsBreakText, shade, Look::kGold);
    _yourTurnPanel = Banner("YourTurnPanel", container, kYourTurnText, shade, Look::kGold);
    _opponentsTurnPanel = Banner("OpponentsTurnPanel", container, kOpponentsTurnText, shade, Look::kGold);
}

void PVEGameUIManager::Init() {
    GameBaseUIManager::Init();
    SetScore(0, 0);
}

// The base runs first so that these two assignments have the last word on which states the
// interface uses.
void PVEGameUIManager::CreateStates() {
    GameBaseUIManager::CreateStates();
    _takeBallState = std::make_unique<PVEUITakeBallState>(this);
    _foulState = std::make_unique<PVEUIFoulState>(this);
}

// The instance is checked before the call, so a match run without a window manager ends with a
// warning in the log instead of a window.
void PVEGameUIManager::ShowSuccessWindow(int starCount) {
    if (Managers::WindowManager::instance())
        Managers::WindowManager::ShowWinWindow(starCount);
    else
        Engine::Debug::LogWarning("Match won with " + std::to_string(starCount) + " stars, but there is no window manager");
}

void PVEGameUIManager::ShowFailWindow() {
    if (Managers::WindowManager::instance())
        Managers::WindowManager::ShowLoseWindow();
    else
        Engine::Debug::LogWarning("Match lost, but there is no window manager");
}

// The first score goes left of the colon: SetScore(3, 5) gives "3:5". Does nothing when the label
// is gone.
void PVEGameUIManager::SetScore(int score1, int score2) {
    if (Text* score = _score.get()) score->setText(std::to_string(score1) + ":" + std::to_string(score2));
}

const std::string& PVEGameUIManager::scoreText() const {
    Text* score = _score.get();
    return score ? score->text() : kNoText;
}

// Each setter touches its own banner and leaves the other four as they are, so passing from one
// banner to another takes two calls.
void PVEGameUIManager::SetTakeBallPanelActive(bool active) { SetActive(_takeBallUIPanel, active); }
void PVEGameUIManager::SetFoulPanelActive(bool active) { SetActive(_foulUIPanel, active); }
void PVEGameUIManager::SetOpponentsTurnPanelActive(bool active) { SetActive(_opponentsTurnPanel, active); }
void PVEGameUIManager::SetYourTurnPanelActive(bool active) { SetActive(_yourTurnPanel, active); }
void PVEGameUIManager::SetOpponentsBreakPanelActive(bool active) { SetActive(_opponentsBreakPanel, active); }

}  // namespace Korvu::Game::UI
