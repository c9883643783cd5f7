/*
 * Connects the buttons and selectors of the lobby's windows to the stored settings, the launch
 * data and the scene loader. Awake attaches the handlers; the quests window then uses Start to
 * build its level lists and show the last chosen difficulty, after which the arrows only switch
 * between lists already built. Match, training and quest launches share one order: the launch data
 * goes into LastGameInfo first, and the scene load is requested last. The quest play button and
 * the level buttons in the lists meet in LaunchQuestLevel.
 */
#include "ui/windows/lobby/LobbyWindows.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationController.h"
#include "shell/PlayerProgress.h"
#include "shell/Settings.h"
#include "shell/loader/SceneLoader.h"
#include "shell/platform/ReviewController.h"
#include "shell/platform/UpdateManager.h"
#include "ui/controls/UISounds.h"
#include "ui/windows/lobby/QuestList.h"

namespace Korvu::UIControllers::WindowsControllers {

using namespace Korvu::Engine;
using Game::LastGameInfo;
using Game::LocationController;
using Loader::SceneLoader;
using Managers::Settings;

namespace {

constexpr int kDifficulties = 4;

// The lobby's table shows the size at once; the location stores it in the settings.
void ShowTableSize(bool big) {
    // Without a location instance the choice goes straight to the settings, as 1 for the 12 ft
    // table and 0 for the 10 ft one.
    if (LocationController* location = LocationController::instance())
        location->SetTableSize(big ? LocationController::Table12Ft : LocationController::Table10Ft);
    else
        Settings::setTableSize(big ? 1 : 0);
}

}  // namespace

// The level is a zero-based index while the scene names count from one, so index 4 asks for scene
// number 5. The inner max keeps the upper bound at 0 when there are no quest levels, because
// std::clamp needs its bounds in order.
void LaunchQuestLevel(int difficulty, int level) {
    // A current level past the build's last (a progress file from a larger build) plays the last.
    level = std::clamp(level, 0, std::max(0, Settings::questLevelCount() - 1));
    LastGameInfo::InitNewGame(std::make_shared<Game::GoalGameLaunchData>(difficulty, level, difficulty < 2));
    SceneLoader::LoadScene(Settings::QuestLevelSceneName(level + 1), LoadSceneMode::Single);
}

// --- Match and training parameters ---

void ParametersWindowController::Awake() {
    if (auto* selector = _tableSizeSelector.get()) {
        // The stored index is set before the handler is attached, so nothing raised during Init
        // can play the click or write the setting again.
        selector->Init(Settings::TableSize());
        selector->OnSelected.Add([](int index) {
            UISounds::Play(UISound::Click);
            Settings::setTableSize(index);
            ShowTableSize(index != 0);
        });
    }
    Bind(_playButton, [this] {
        UISounds::Play(UISound::PlayButton);
        // Launch is the derived window's and closes the window itself, so this handler must not.
        Launch();
    });
    Bind(_backButton, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
}

void GameParametersWindowController::Awake() {
    // The base binds play, back and the table size selector; without this call only the difficulty
    // selector would react.
    ParametersWindowController::Awake();
    if (auto* selector = _difficultySelector.get()) {
        selector->Init(Settings::PVEDifficulty());
        selector->OnSelected.Add([](int index) {
            UISounds::Play(UISound::Click);
            Settings::setPVEDifficulty(index);
        });
    }
}

void GameParametersWindowController::Launch() {
    LastGameInfo::InitNewGame(std::make_shared<Game::PVEGameLaunchData>(true));
    Close();
    SceneLoader::LoadScene(SCENE, LoadSceneMode::Single);
}

void TrainingParametersWindowController::Launch() {
    LastGameInfo::InitNewGame(std::make_shared<Game::TrainingGameLaunchData>(true));
    Close();
    SceneLoader::LoadScene(SCENE, LoadSceneMode::Single);
}

// --- Quests ---

void QuestsWindowController::Awake() {
    Bind(_backButton, [this] { OnBack(); });
    Bind(_playButton, [this] { OnPlay(); });
    Bind(_leftButton, [this] { OnLeft(); });
    Bind(_rightButton, [this] { OnRight(); });
}

void QuestsWindowController::Start() {
    const int count = Settings::questLevelCount();
    // The position in _quests is the difficulty handed to the list. A window with fewer than four
    // lists fills just those it has.
    for (int d = 0; d < kDifficulties && d < static_cast<int>(_quests.size()); ++d)
        if (GameObject* quest = _quests[static_cast<size_t>(d)].get())
            if (auto* list = quest->GetComponent<QuestListController>()) list->Init(d, count);
    if (GameObject* notice = _emptyNotice.get()) notice->SetActive(count == 0);
    if (Button* play = _playButton.get()) play->setInteractable(count > 0);
    SetDifficulty(Settings::lastQuestDifficulty());
}

void QuestsWindowController::SetDifficulty(int difficulty) {
    // The stored choice is not range-checked when it is read.
    if (difficulty < 0 || difficulty >= kDifficulties) difficulty = 0;
    _currentDifficulty = difficulty;
    for (const std::vector<GameObjectRef>* group : {&_titles, &_quests, &_descriptions})
        for (size_t i = 0; i < group->size(); ++i)
            if (GameObject* obj = (*group)[i].get()) obj->SetActive(static_cast<int>(i) == difficulty);
    // Odd difficulties use the 12 ft table and even ones the 10 ft: 0 and 2 are small, 1 and 3
    // big.
    ShowTableSize(difficulty % 2 == 1);
    if (Button* play = _playButton.get())
        if (auto* images = play->GetComponent<PlayButtonController>()) images->SetImage(difficulty);
    Settings::setLastQuestDifficulty(difficulty);
}

void QuestsWindowController::OnPlay() {
    UISounds::Play(UISound::PlayButton);
    // This index may lie past the last level; LaunchQuestLevel brings it into range.
    const int level = Player::PlayerProgress::GetCurrentLevel(_currentDifficulty);
    Close();
    LaunchQuestLevel(_currentDifficulty, level);
}

void QuestsWindowController::OnBack() {
    UISounds::Play(UISound::Back);
    Close();
}

void QuestsWindowController::OnLeft() {
    UISounds::Play(UISound::Click);
    // The wrap is spelled out because SetDifficulty turns a value outside 0..3 into 0: a plain
    // decrement from 0 would stay on 0 instead of reaching 3.
    SetDifficulty(_currentDifficulty == 0 ? kDifficulties - 1 : _currentDifficulty - 1);
}

void QuestsWindowController::OnRight() {
    UISounds::Play(UISound::Click);
    SetDifficulty(_currentDifficulty == kDifficulties - 1 ? 0 : _currentDifficulty + 1);
}

// --- Online and update ---

void UnderСonstructionWindowController::Awake() {
    Bind(DoneButton_, [this] {
        UISounds::Play(UISound::Back);
        Close();
    });
    // The window closes even when there is no ReviewController to ask.
    Bind(_feadbackButton, [this] {
        if (Review::ReviewController* review = Review::ReviewController::instance()) review->Review();
        Close();
    });
}

void UpdateWindowController::Awake() {
    Bind(_updateButton, [this] {
        if (Managers::UpdateManager* updates = Managers::UpdateManager::instance()) updates->UpdateNow();
        Close();
    });
    // Done and later both dismiss the window without starting the update.
    for (const ButtonRef* button : {&_doneButton, &_laterButton})
        Bind(*button, [this] {
            UISounds::Play(UISound::Back);
            Close();
        });
}

}  // namespace Korvu::UIControllers::WindowsControllers
