/*
 * Builds the quest widgets under the base interface's root and turns the counts it is given into
 * label text, pulses, sounds and hint offers. Build stores the widgets in the
 * GoalGameUIDependencies component on the container; later calls reach them through dependencies()
 * and skip whatever is missing. Init then looks up the quest game, so a time-back press has an
 * effect only after it. The last lives count and the highest potted count are kept here, because
 * the effects depend on how a count changed and not on its value alone.
 */
#include "gameui/GoalGameUIManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/LastGameInfo.h"
#include "game/goal/GoalGameBase.h"
#include "gameui/GameUIParts.h"
#include "shell/Settings.h"
#include "shell/audio/SoundManager.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"

namespace Korvu::Game::UI {

using Engine::Button;
using Engine::GameObject;
using Engine::Text;
using Managers::Settings;
using Managers::SoundManager;
namespace Look = UIControllers::Look;
namespace Controllers = UIControllers::Controllers;

namespace {

// Alpha is forced to 1 for the hint bubbles, whereas the opening card uses kWalnut with the alpha
// it comes with.
const glm::vec4 kOpaqueWalnut{Look::kWalnut.r, Look::kWalnut.g, Look::kWalnut.b, 1.0f};
const glm::vec4 kRim{Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f};

// A small window-like bubble beside the button it explains, popping in when shown.
GameObject* InfoPanel(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      const char* text) {
    GameObject* panel = Look::Widget(name, parent, anchor, position, size);
    Look::Fill(Look::Widget("Shadow", panel, Look::kCenter, {0.0f, -4.0f}, size + glm::vec2(24.0f)), {0, 0, 0, 0.6f},
               Look::kShadow);
    GameObject* body = Look::Stretched("Body", panel);
    Look::Fill(body, kOpaqueWalnut, Look::kRounded);
    Look::Fill(Look::Stretched("Rim", body, 5.0f), kRim, Look::kFrame);
    Look::Label(Look::Stretched("Text", body, 8.0f), text, 28.0f, true, Look::kCream);
    panel->AddComponent<Controllers::TutorialScaleFingerAnimation>();
    // Starts inactive, so the Show methods only have to activate the object.
    panel->SetActive(false);
    return panel;
}

GoalStartPanelController* StartPanel(GameObject* parent) {
    // Over the middle of the table, where the top view has no pocket.
    const glm::vec2 size{920.0f, 280.0f};
    GameObject* panel = Look::Widget("StartPanel", parent, Look::kCenter, {0.0f, -20.0f}, size);
    Look::Fill(Look::Widget("Shadow", panel, Look::kCenter, {0.0f, -10.0f}, size + glm::vec2(60.0f)), {0, 0, 0, 1},
               Look::kShadow);
    GameObject* body = Look::Stretched("Body", panel);
    Look::Fill(body, Look::kWalnut, Look::kRounded);
    Look::Fill(Look::Stretched("Rim", body, 12.0f), {Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.55f}, Look::kFrame);
    GameObject* band = Look::Widget("NumberBand", body, Look::kTop, {0.0f, 0.0f}, {320.0f, 76.0f});
    Look::Fill(band, Look::kFelt, Look::kPill);
    // Placeholder text: GoalStartPanelController::Show overwrites all three labels each time the
    // card is shown.
    Text* number = Look::Label(Look::Stretched("Number", band), "LEVEL 1", 40.0f, true, Look::kGold);
    Text* name = Look::Label(Look::Widget("Name", body, Look::kCenter, {0.0f, 30.0f}, {860.0f, 90.0f}), "", 68.0f,
                             true, Look::kCream);
    Text* goal = Look::Label(Look::Widget("Goal", body, Look::kCenter, {0.0f, -58.0f}, {840.0f, 90.0f}), "", 36.0f,
                             false, Look::kCream);
    auto* card = panel->AddComponent<GoalStartPanelController>();
    // The labels must be handed over before the first Show, which writes through these references
    // and skips the null ones.
    card->Setup(number, name, goal);
    panel->SetActive(false);
    return card;
}

}  // namespace

GoalGameUIManager* GoalGameUIManager::Create(GameObject* parent) {
    GameObject* obj = GameObject::Create("GoalGameUI", parent);
    auto* manager = obj->AddComponent<GoalGameUIManager>();
    manager->Build();
    return manager;
}

void GoalGameUIManager::Build() {
    // A second call would otherwise add a second set of quest widgets and press handlers.
    if (_built) return;
    // Has to come first: the container hangs under _root, and the hints button hooked further down
    // belongs to the base interface.
    GameBaseUIManager::Build();
    GameObject* container = Look::Stretched(kContainerName, _root.get());
    auto* deps = container->AddComponent<GoalGameUIDependencies>();
    // Set before any widget is made, because the setters called at the end of Build find their
    // targets through dependencies().
    _goalGameDependencies = deps;
    deps->goalGameUIContainer = container;

    // The counters at the top middle, the add-lives button against their left end.
    const GoalInfoPanel plate = MakeGoalInfoPanel(container, Look::kTop, {0.0f, -90.0f});
    deps->goalInfoPanel = plate.info;
    deps->heart = plate.heart;
    deps->ball = plate.ball;
    // Half the plate's width to the left of its middle: a width of 420 gives -210, and the
    // add-lives button then goes to x = -210 - 48 = -258. Reading the width from the plate keeps
    // the button at its end if the plate is resized.
    const float plateLeft = -plate.info->GetComponent<Engine::RectTransform>()->sizeDelta().x * 0.5f;
    deps->addLivesButton =
        OnPress(Look::RoundButton("AddLivesButton", container, Look::kTop, {plateLeft - 48.0f, -90.0f}, 110.0f, "+",
                                  Look::kAmber),
                [this] { OnAddLivesPressed(); });

    // Time-back beside the menu button.
    Controllers::TimeBackButtonController* counter = TimeBackButton(container, {0.0f, 1.0f}, {290.0f, -110.0f});
    deps->timeBackButton = OnPress(counter->GetComponent<Button>(), [this] { OnTimeBack(); });
    deps->timeBackCounter = counter;
    // Kept apart from the dependencies so that timeBacksText() can read the count without going
    // through the counter.
    _timeBacksText = counter->countText;

    deps->timeBackInfoPanel =
        InfoPanel("TimeBackInfoPanel", container, Look::kLeft, {200.0f, 160.0f}, {300.0f, 124.0f}, kTimeBackInfoText);
    deps->addLivesInfoPanel =
        InfoPanel("AddLivesInfoPanel", container, Look::kLeft, {200.0f, -10.0f}, {300.0f, 124.0f}, kAddLivesInfoText);
    deps->extendAimingLinesInfoPanel = InfoPanel("ExtendAimingLinesInfoPanel", container, {1.0f, 0.5f},
                                                 {-600.0f, 0.0f}, {380.0f, 124.0f}, kExtendAimingLinesInfoText);
    // The hints window's own choice makes the long-line offer moot.
    if (Button* hints = _hintsButton.get()) hints->onClick.Add([this] { HideExtendAimingLinesPanel(); });

    deps->startPanel = StartPanel(container);

    GameObject* tap = Look::Stretched("TapPanel", container);
    auto* tapButton = tap->AddComponent<Button>();
    tapButton->setColor({0.0f, 0.0f, 0.0f, 0.35f});
    Look::Label(Look::Widget("Text", tap, Look::kBottom, {0.0f, 200.0f}, {900.0f, 90.0f}), "Tap to continue", 48.0f,
                true, Look::kGold);
    _tapButton = tapButton;
    deps->tapPanel = tap;
    tap->SetActive(false);

    // These two calls need the counter and the button stored above; any earlier they would find
    // null references and do nothing.
    SetTimeBacksLeft(GoalGames::GoalGameBase::TIME_BACKS);
    SetTimeBackButtonEnabled(false);
}

void GoalGameUIManager::Init() {
    GameBaseUIManager::Init();
    // Null when the running game is not a quest game; time-back presses and OnNextLevel then do
    // nothing. The lookup follows the base Init and is not repeated elsewhere, so a changed _game
    // needs another Init.
    _goalGame = dynamic_cast<GoalGames::GoalGameBase*>(_game);
    GoalGameUIDependencies* deps = dependencies();
    if (deps) SetActive(deps->tapPanel, false);
    // Puts the widgets back to their starting state. The remembered lives and potted counts and
    // the two offered flags are not touched here.
    SetTimeBacksLeft(GoalGames::GoalGameBase::TIME_BACKS);
    SetTimeBackButtonEnabled(false);
    HideAddLivesInfoPanel();
    HideExtendAimingLinesPanel();
    HideTimeBackInfoPanel();
}

void GoalGameUIManager::OnDestroy() {
    // This is a plain pointer that does not notice the game going away, so it is cleared before
    // the base teardown runs.
    _goalGame = nullptr;
    GameBaseUIManager::OnDestroy();
}

void GoalGameUIManager::Aiming() {
    GameBaseUIManager::Aiming();
    // Can be called at each aim: Dismiss returns at once when the card is inactive or already
    // shrinking.
    if (GoalGameUIDependencies* deps = dependencies())
        if (GoalStartPanelController* card = deps->startPanel.get()) card->Dismiss();
}

std::vector<Engine::Rect> GoalGameUIManager::ScreenCovers() const {
    std::vector<Engine::Rect> covers;
    GameObject* root = _root.get();
    const GoalGameUIDependencies* deps = dependencies();
    // Without the root or the dependencies the passing panels can't be told apart, so the base
    // interface's own list is returned.
    if (!root || !deps) return GameBaseUIManager::ScreenCovers();
    // The objects whose visuals are left out. Entries may be null when a widget is missing, hence
    // the null test in the search below.
    const GameObject* passing[] = {deps->startPanel ? deps->startPanel->gameObject() : nullptr, deps->tapPanel.get(),
                                   deps->addLivesInfoPanel.get(), deps->extendAimingLinesInfoPanel.get(),
                                   deps->timeBackInfoPanel.get()};
    for (Engine::Visual* visual : root->GetComponentsInChildren<Engine::Visual>(true)) {
        const GameObject* obj = visual->gameObject();
        if (std::any_of(std::begin(passing), std::end(passing), [obj](const GameObject* p) { return p && obj->IsChildOf(p); }))
            continue;
        // One rectangle per remaining visual, not merged, so nested widgets give overlapping
        // entries.
        covers.push_back(visual->rectTransform().screenRect());
    }
    return covers;
}

void GoalGameUIManager::SetLevelInfo(int number, const std::string& name, const std::string& goal) {
    // One text is enough to show the card; only a level with neither name nor goal opens without
    // it.
    if (name.empty() && goal.empty()) return;
    if (GoalGameUIDependencies* deps = dependencies())
        if (GoalStartPanelController* card = deps->startPanel.get()) card->Show(number, name, goal);
}

void GoalGameUIManager::SetLivesCount(int count) {
    GoalGameUIDependencies* deps = dependencies();
    // Compares with the previous count, so _livesCount must not be updated before the end of the
    // branches. From the initial -1, a first count of 10 takes neither branch and is shown
    // silently; 9 after it is a loss, and 10 again, or a repeated 9, takes the gain branch.
    if (count < _livesCount) {
        if (deps && deps->heart) deps->heart->PlayHeartDecrease();
        SoundManager::DiscountLives();
        const auto& launch = LastGameInfo::launchData();
        // The offers test for the exact count after a loss: a drop from 8 to 5 in one call passes
        // 7 and 6 without offering anything. At 6 without launch data or aiming hints, no other
        // case matches and no panel shows.
        if (count == 6 && launch && launch->aimingHintsAvailable) {
            // The flag limits the offer to one per manager, and the stored counter limits it
            // across scenes. The test includes the limit: a counter starting at 0 allows offers at
            // 0, 1 and 2, and at 3 they stop.
            if (!_extendHintsShowed && Settings::tutorialExtendAimingLinesShowedCount() <= kHintPanelOffers)
                ShowExtendAimingLinesPanel();
        } else if (count == 4) {
            if (!_addLivesShowed && Settings::tutorialAddLivesShowedCount() <= kHintPanelOffers) ShowAddLivesInfoPanel();
        } else if (count == 7) {
            // No flag here: going from 7 up to 8 and back to 7 can offer the panel again in the
            // same scene, each time using up one of the stored offers.
            if (Settings::tutorialTimebackShowedCount() <= kHintPanelOffers) ShowTimeBackInfoPanel();
        }
    } else if (_livesCount != -1) {
        if (deps && deps->heart) deps->heart->PlayHeartIncrease();
        SoundManager::BallsCounted();
    }
    _livesCount = count;
    if (deps && deps->goalInfoPanel) deps->goalInfoPanel->SetLivesCount(count);
}

void GoalGameUIManager::SetBallsLeft(int count, int total) {
    GoalGameUIDependencies* deps = dependencies();
    if (deps && deps->goalInfoPanel) deps->goalInfoPanel->SetBallsLeft(count, total);
    // The label follows every call, but the effects need a new maximum. After 3 potted balls, a
    // return to 2 changes the text only, and reaching 3 again stays silent; 4 makes the ball jump.
    if (count != 0 && count > _ballsCount) {
        _ballsCount = count;
        if (deps && deps->ball) deps->ball->PlayBall();
        SoundManager::BallsCounted();
    }
}

void GoalGameUIManager::SetTimeBacksLeft(int count) {
    if (GoalGameUIDependencies* deps = dependencies())
        if (deps->timeBackCounter) deps->timeBackCounter->SetCont(count);
}

void GoalGameUIManager::SetTimeBackButtonEnabled(bool enabled) {
    // The button stays on screen and only its response to presses changes;
    // SetTimeBackButtomVisible below switches the whole object instead.
    if (GoalGameUIDependencies* deps = dependencies())
        if (Button* b = deps->timeBackButton.get()) b->setInteractable(enabled);
}

void GoalGameUIManager::SetTimeBackButtomVisible(bool visible) {
    if (GoalGameUIDependencies* deps = dependencies())
        if (Button* b = deps->timeBackButton.get()) b->gameObject()->SetActive(visible);
}

void GoalGameUIManager::OnTimeBack() {
    // The hint has done its job once the button is pressed, so it goes whether or not the game
    // grants the request.
    HideTimeBackInfoPanel();
    // The sound plays only when RequestTimeBack returns true; a refused request is silent here.
    if (_goalGame && _goalGame->RequestTimeBack()) SoundManager::TimeBack();
}

void GoalGameUIManager::OnAddLivesPressed() {
    HideAddLivesInfoPanel();
    // No life is added here: the press only opens the window, and the label changes when
    // SetLivesCount is called.
    if (Managers::WindowManager::instance()) Managers::WindowManager::ShowAddLivesWindow();
}

void GoalGameUIManager::OnNextLevel() {
    if (_goalGame) _goalGame->NextLevel();
}

void GoalGameUIManager::ShowAddLivesInfoPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->addLivesInfoPanel, true);
    // The flag and the stored counter go up on each call, even if the panel is missing, so this
    // should be called only for a real offer.
    _addLivesShowed = true;
    Settings::setTutorialAddLivesShowedCount(Settings::tutorialAddLivesShowedCount() + 1);
}

void GoalGameUIManager::HideAddLivesInfoPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->addLivesInfoPanel, false);
}

void GoalGameUIManager::ShowExtendAimingLinesPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->extendAimingLinesInfoPanel, true);
    _extendHintsShowed = true;
    // Raises the stored counter by one, which the test in SetLivesCount reads before the next
    // offer.
    Settings::setTutorialExtendAimingLinesShowedCount(Settings::tutorialExtendAimingLinesShowedCount() + 1);
}

void GoalGameUIManager::HideExtendAimingLinesPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->extendAimingLinesInfoPanel, false);
}

void GoalGameUIManager::ShowTimeBackInfoPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->timeBackInfoPanel, true);
    // Counts the offer in the settings only; no member remembers that the panel was shown.
    Settings::setTutorialTimebackShowedCount(Settings::tutorialTimebackShowedCount() + 1);
}

void GoalGameUIManager::HideTimeBackInfoPanel() {
    if (GoalGameUIDependencies* deps = dependencies()) SetActive(deps->timeBackInfoPanel, false);
}

const std::string& GoalGameUIManager::livesText() const {
    const GoalGameUIDependencies* deps = dependencies();
    // Without the plate an empty reference is passed, so both cases get their result from the same
    // helper.
    return deps && deps->goalInfoPanel ? TextOf(deps->goalInfoPanel->_livesCount) : TextOf({});
}

const std::string& GoalGameUIManager::ballsText() const {
    const GoalGameUIDependencies* deps = dependencies();
    return deps && deps->goalInfoPanel ? TextOf(deps->goalInfoPanel->_ballsLeft) : TextOf({});
}

const std::string& GoalGameUIManager::timeBacksText() const { return TextOf(_timeBacksText); }

}  // namespace Korvu::Game::UI
