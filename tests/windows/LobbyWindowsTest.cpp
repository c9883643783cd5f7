/*
 * Opens the lobby's windows over a built room and follows a player's choice to its effects: the
 * stored preference, the table in the room, the launch data and the scene that gets loaded. The
 * fixture registers named scenes before the settings count the quest levels, and sets up progress
 * after that. Tests save progress and preferences first and then open a window, which reads them
 * as it opens. Launch data, the current scene and the scene registry are static state, so they are
 * reset around the tests. Before taps the windows usually get 0.7 s, enough for the entrance to
 * end and the buttons to stand still.
 */
#include "WindowsFixture.h"

#include <memory>

#include "engine/SceneManager.h"
#include "engine/SceneRegistry.h"
#include "engine/Templates.h"
#include "game/LastGameInfo.h"
#include "game/location/LocationBuilder.h"
#include "game/location/LocationController.h"
#include "shell/PlayerProgress.h"
#include "shell/loader/SceneLoader.h"
#include "shell/platform/ReviewController.h"
#include "shell/platform/UpdateManager.h"
#include "ui/controls/Controls.h"
#include "ui/windows/lobby/LobbyWindowTemplates.h"
#include "ui/windows/lobby/LobbyWindows.h"
#include "ui/windows/lobby/QuestList.h"

namespace KorvuTest {
namespace {

using Korvu::Game::GoalGameLaunchData;
using Korvu::Game::LastGameInfo;
using Korvu::Game::LocationController;
using Korvu::Loader::SceneLoader;
using Korvu::Managers::Settings;
using Korvu::Player::PlayerProgress;
using Korvu::UIControllers::Controllers::SelectorController;
using Korvu::UIControllers::WindowsControllers::LevelButtonsController;
using Korvu::UIControllers::WindowsControllers::QuestListController;

// Level indices run from 0 to 29, while the labels and scene names count from 1.
constexpr int kLevels = 30;

// The lobby's windows over the real room, with the scene loader, the store page and update
// services, and a build of 30 quest levels beside the match and training scenes.
class LobbyWindowsTest : public WindowsTest {
protected:
    // The order matters: Settings::Init counts the quest levels among the registered scenes, so
    // the scenes come before it and PlayerProgress::Init after it. A wrong count stops the test
    // here instead of failing later in the lists.
    void SetUp() override {
        WindowsTest::SetUp();
        ::setenv("KORVU_NO_BROWSER", "1", 1);
        Korvu::UIControllers::LobbyWindowTemplates::RegisterAll();
        SceneLoader::setCurrentScene("");
        SceneRegistry::Clear();
        for (int n = 1; n <= kLevels; ++n) AddScene(Settings::QuestLevelSceneName(n));
        for (const char* name : {"PVEGameScene", "TrainingGameScene"}) AddScene(name);
        SceneLoader::Create();
        GameObject::Create("ReviewController")->AddComponent<Korvu::Review::ReviewController>();
        GameObject::Create("UpdateManager")->AddComponent<Korvu::Managers::UpdateManager>();
        std::string error;
        ASSERT_NE(Korvu::Game::Location::BuildLocation(error), nullptr) << error;
        Settings::Init();
        ASSERT_EQ(Settings::questLevelCount(), kLevels);
        PlayerProgress::Init();
        LastGameInfo::InitNewGame(nullptr);
        backend.RunFrames(1);
        // Drops whatever was played during the setup, so that tests compare just their own sounds.
        sounds.clear();
    }
    // The launch data, current scene and registry are static and would otherwise carry over into
    // the next test.
    void TearDown() override {
        SceneLoader::setCurrentScene("");
        LastGameInfo::InitNewGame(nullptr);
        SceneRegistry::Clear();
        WindowsTest::TearDown();
    }

    static void AddScene(const std::string& name) {
        // The name is captured by value because the builder runs later, when the scene is loaded,
        // and the caller's string may be gone by then. A root object is enough of a scene for
        // these tests.
        SceneRegistry::Add(name, [name](Scene&) { GameObject::Create(name + "Root"); });
    }

    // Wins the first `count` levels of `difficulty`, with 1, 2, 3, 1, ... stars.
    static void Win(int difficulty, int count) {
        // Levels count from 0, so after `count` wins the current level has the index `count`: two
        // wins leave index 2, the third level.
        for (int level = 0; level < count; ++level) PlayerProgress::SaveLevelData(difficulty, level, 1 + level % 3);
    }

    // The scene the loader is bringing in, once it is in.
    std::string LoadedScene() {
        // On a timeout the text itself is returned, so the caller's comparison fails and says why.
        if (!backend.RunUntil([] { return !SceneLoader::instance()->isLoading(); }, 60)) return "still loading";
        return SceneLoader::currentScene();
    }

    // A key that was never written reads as -1, which none of the expected choices equals.
    static int Stored(const char* key) { return Preferences::GetInt(key, -1); }
    static int RoomTable() { return static_cast<int>(LocationController::instance()->size()); }
    static QuestListController* List(GameObject* window, int difficulty) {
        return window->FindChild("Panel/Quest" + std::to_string(difficulty))->GetComponent<QuestListController>();
    }
    // The face is recognised by its colour alone, so this tells faces apart just as far as their
    // colours differ.
    static bool ShowsFace(const LevelButtonsController* b, int face) {
        return b->_image->color() == b->_sprites[static_cast<size_t>(face)].colour;
    }
};

// The stored values start at table 1 and difficulty 2 and the taps choose item 0, so a stored 0
// can only come from a tap. The first half of a case ends with play, the second opens the window
// again and leaves by the close button.
TEST_F(LobbyWindowsTest, MatchAndTrainingStoreEachChoiceAtOnceAndPlayLaunchesTheirMode) {
    struct Case {
        GameObject* (*open)();
        const char* window;
        const char* scene;
        bool match;
    };
    const Case cases[] = {
        {WindowManager::ShowGameParametersWindow, "GameParametersWindow", "PVEGameScene", true},
        {WindowManager::ShowTrainingParametersWindow, "TrainingParametersWindow", "TrainingGameScene", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Settings::setTableSize(1);
        Settings::setPVEDifficulty(2);
        // The case before leaves the room on table 0, so the room is set again along with the
        // settings.
        LocationController::instance()->SetTableSize(LocationController::Table12Ft);
        GameObject* w = c.open();
        ASSERT_NE(w, nullptr);
        backend.RunSeconds(0.7f);
        EXPECT_EQ(w->FindChild("Panel/TableSizeSelector")->GetComponent<SelectorController>()->currentActiveItem(), 1);
        if (c.match) {
            EXPECT_EQ(w->FindChild("Panel/DifficultySelector")->GetComponent<SelectorController>()->currentActiveItem(), 2);
            Tap(w, "Panel/DifficultySelector/Item0");
            EXPECT_EQ(Stored(Settings::KEY_PVE_DIFFICULTY), 0);
        }
        EXPECT_EQ(Stored(Settings::KEY_TABLE_SIZE), 1);  // opening changes nothing
        Tap(w, "Panel/TableSizeSelector/Item0");
        EXPECT_EQ(Stored(Settings::KEY_TABLE_SIZE), 0);
        EXPECT_EQ(RoomTable(), 0);  // the lobby's table, before play is pressed
        // The training window has no difficulty to choose and must leave the stored 2 alone.
        EXPECT_EQ(Stored(Settings::KEY_PVE_DIFFICULTY), c.match ? 0 : 2);

        sounds.clear();
        Tap(w, "Panel/PlayButton");
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        EXPECT_EQ(sounds, std::vector<UISound>{UISound::PlayButton});
        const auto& launch = LastGameInfo::launchData();
        ASSERT_NE(launch, nullptr);
        EXPECT_TRUE(launch->aimingHintsAvailable);
        // The type of the launch data tells the modes apart, and exactly one of the two casts may
        // succeed.
        EXPECT_EQ(std::dynamic_pointer_cast<Korvu::Game::PVEGameLaunchData>(launch) != nullptr, c.match);
        EXPECT_EQ(std::dynamic_pointer_cast<Korvu::Game::TrainingGameLaunchData>(launch) != nullptr, !c.match);
        // This also waits for the load to finish; otherwise the check at the end of the case, that
        // closing starts no load, would see this one still running.
        EXPECT_EQ(LoadedScene(), c.scene);

        // Back only closes.
        LastGameInfo::InitNewGame(nullptr);
        w = c.open();
        backend.RunSeconds(0.7f);
        sounds.clear();
        Tap(w, "Panel/CloseButton");
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        EXPECT_EQ(sounds, std::vector<UISound>{UISound::Back});
        EXPECT_EQ(LastGameInfo::launchData(), nullptr);
        EXPECT_FALSE(SceneLoader::instance()->isLoading());
    }
}

TEST_F(LobbyWindowsTest, EachDifficultyListsItsLevelsWithTheCurrentOneMarkedAndInView) {
    struct Case {
        const char* name;
        int difficulty;
        int won;
        int current;   // -1: none of the buttons
        float rowX;
    };
    // A slot is 345 units wide and the row moves so that the current level stands third of the
    // five in view. Index 7 gives 690 - 345 * 7 = -1725, which is five slots, so 5 to 9 are shown.
    // For the first three levels the row stays at 0. The last level, index 29, gives -9315 and
    // keeps its third place with nothing after it.
    const Case cases[] = {
        {"first start", 2, 0, 0, 0.0f},
        {"three won", 1, 2, 2, 0.0f},
        {"seven won", 0, 7, 7, 690.0f - 345.0f * 7.0f},
        {"all but the last won", 3, kLevels - 1, kLevels - 1, 690.0f - 345.0f * (kLevels - 1)},
    };
    // The cases use different difficulties, so their progress can be saved together and checked in
    // one window.
    for (const Case& c : cases) Win(c.difficulty, c.won);
    GameObject* w = WindowManager::ShowQuestsWindow();
    backend.RunFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestListController* list = List(w, c.difficulty);
        ASSERT_EQ(list->_levelButtons.size(), static_cast<size_t>(kLevels));
        EXPECT_FLOAT_EQ(list->_content->transform().localPosition().x, c.rowX);
        for (int i = 0; i < kLevels; ++i) {
            SCOPED_TRACE(i);
            const LevelButtonsController* b = list->_levelButtons[static_cast<size_t>(i)].get();
            EXPECT_EQ(b->_indexText->text(), std::to_string(i + 1));
            // The current level is open as well: with 7 won, indices 0 to 7 are open and 8 onwards
            // locked.
            const bool open = i <= c.current;
            EXPECT_EQ(b->_lock->activeSelf(), !open);
            EXPECT_EQ(b->_stars->activeSelf(), open);
            EXPECT_TRUE(ShowsFace(b, i == c.current ? LevelButtonsController::CURRENT
                                                    : open ? LevelButtonsController::OPEN : LevelButtonsController::LOCKED));
            // The same pattern as Win uses: index 4 has 1 + 4 % 3 = 2 stars. The current level is
            // open but has none yet.
            const int stars = i < c.won ? 1 + i % 3 : 0;
            EXPECT_EQ(b->starsCount(), stars);
            // Stars light up from the first one on: with two stars, 0 and 1 are on and 2 is off.
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(b->_stars->GetChild(s)->GetComponent<Korvu::UIControllers::Controllers::ToggleSpriteController>()->isOn(),
                          s < stars);
        }
    }
}

TEST_F(LobbyWindowsTest, ACurrentLevelPastTheBuildsLastEndsTheRowOnTheLast) {
    // Progress from a build with 40 levels, 35 of them won, read by this one with 30.
    Settings::SetSceneInBuildQuery([](const std::string& name) {
        // Answers for 40 level scenes in place of the registry, which holds 30.
        for (int n = 1; n <= 40; ++n)
            if (name == Settings::QuestLevelSceneName(n)) return true;
        return false;
    });
    // Both are initialised again under the longer build, so that 35 wins fit into the progress
    // when they are saved.
    Settings::Init();
    PlayerProgress::Init();
    Win(0, 35);
    // An empty query brings the registered scenes back, and initialising again reads the stored
    // progress with 30 levels. The current level stays at 35, beyond the last index of 29.
    Settings::SetSceneInBuildQuery({});
    Settings::Init();
    PlayerProgress::Init();
    ASSERT_EQ(PlayerProgress::GetCurrentLevel(0), 35);

    GameObject* w = WindowManager::ShowQuestsWindow();
    backend.RunFrames(2);
    QuestListController* list = List(w, 0);
    ASSERT_EQ(list->_levelButtons.size(), static_cast<size_t>(kLevels));
    // The row stops where it would for index 29, at -9315, instead of moving on to 690 - 345 * 35
    // = -11385 and out of the list.
    EXPECT_FLOAT_EQ(list->_content->transform().localPosition().x, 690.0f - 345.0f * (kLevels - 1));
    // No button has the index 35, so none is marked as current, and all 30 lie below it and are
    // open.
    for (auto& b : list->_levelButtons) EXPECT_TRUE(ShowsFace(b.get(), LevelButtonsController::OPEN));
}

TEST_F(LobbyWindowsTest, LeftAndRightStepThroughTheDifficultiesEachOnItsTable) {
    struct Case {
        int from;
        const char* button;
        int to;
    };
    // The four difficulties form a ring: left from 0 leads to 3 and right from 3 back to 0. Even
    // difficulties are played on table 0 and odd ones on table 1, so each of these steps changes
    // the table too.
    const Case cases[] = {{0, "LeftButton", 3}, {3, "RightButton", 0}, {1, "RightButton", 2}, {2, "LeftButton", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        // Has to be stored before the window opens, because the window takes its first difficulty
        // from there.
        Settings::setLastQuestDifficulty(c.from);
        GameObject* w = WindowManager::ShowQuestsWindow();
        backend.RunSeconds(0.7f);
        ASSERT_EQ(Stored(Settings::KEY_LAST_QUEST_DIFFICULTY), c.from);
        // Opening the window is enough to put the difficulty's table into the room, before a
        // button is pressed.
        ASSERT_EQ(RoomTable(), c.from % 2);
        sounds.clear();
        Tap(w, std::string("Panel/") + c.button);
        EXPECT_EQ(sounds, std::vector<UISound>{UISound::Click});
        EXPECT_EQ(Stored(Settings::KEY_LAST_QUEST_DIFFICULTY), c.to);
        EXPECT_EQ(Stored(Settings::KEY_TABLE_SIZE), c.to % 2);
        EXPECT_EQ(RoomTable(), c.to % 2);
        // The list, title, description and the label on the play button have to switch together; a
        // part left behind from the old difficulty fails here.
        for (int d = 0; d < 4; ++d) {
            const std::string n = std::to_string(d);
            for (const std::string& part : {"Panel/Quest" + n, "Panel/TitleBand/Title" + n, "Panel/Description" + n})
                EXPECT_EQ(w->FindChild(part)->activeSelf(), d == c.to) << part;
            EXPECT_EQ(w->FindChild("Panel/PlayButton/Difficulty" + n)->activeSelf(), d == c.to);
        }
        WindowManager::CloseAllWindows();
        backend.RunFrames(1);
    }
    // A stored difficulty outside 0..3 shows the first one.
    Settings::setLastQuestDifficulty(7);
    GameObject* w = WindowManager::ShowQuestsWindow();
    backend.RunFrames(2);
    EXPECT_TRUE(w->FindChild("Panel/Quest0")->activeSelf());
    // The replacement is written back too, so the 7 does not stay in the preferences.
    EXPECT_EQ(Stored(Settings::KEY_LAST_QUEST_DIFFICULTY), 0);
}

TEST_F(LobbyWindowsTest, PlayLaunchesTheCurrentLevelOfTheShownDifficulty) {
    struct Case {
        int difficulty;
        int won;
        const char* scene;
        bool hints;
    };
    // The launch data counts levels from 0 and the scene names from 1 with two digits: two wins
    // launch level 2 in GoalGameLevel_03, and nine wins reach GoalGameLevel_10. Hints come with
    // difficulties 0 and 1 but not with 2.
    const Case cases[] = {{2, 0, "GoalGameLevel_01", false}, {1, 2, "GoalGameLevel_03", true}, {0, 9, "GoalGameLevel_10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Win(c.difficulty, c.won);
        Settings::setLastQuestDifficulty(c.difficulty);
        GameObject* w = WindowManager::ShowQuestsWindow();
        backend.RunSeconds(0.7f);
        sounds.clear();
        Tap(w, "Panel/PlayButton");
        EXPECT_EQ(sounds, std::vector<UISound>{UISound::PlayButton});
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        const auto launch = LastGameInfo::goalLaunchData();
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->difficulty, c.difficulty);
        EXPECT_EQ(launch->level, c.won);
        EXPECT_EQ(launch->aimingHintsAvailable, c.hints);
        // Waits for the load to end, so that the next case does not open its window during it.
        EXPECT_EQ(LoadedScene(), c.scene);
    }
}

TEST_F(LobbyWindowsTest, AnOpenLevelButtonLaunchesItsLevelAndALockedOneOnlySounds) {
    // Three wins make index 3 the current level: index 5 is locked, and index 1 is won and can be
    // played again.
    Win(1, 3);
    Settings::setLastQuestDifficulty(1);
    GameObject* w = WindowManager::ShowQuestsWindow();
    backend.RunSeconds(0.7f);
    QuestListController* list = List(w, 1);

    sounds.clear();
    // The locked button plays the same sound as an open one, so the sound alone says nothing; the
    // window staying open and the empty launch data show that nothing started.
    Tap(list->_levelButtons[5]->gameObject());
    EXPECT_EQ(sounds, std::vector<UISound>{UISound::PlayButton});
    EXPECT_EQ(WindowManager::OpenWindows(), std::vector<GameObject*>{w});
    EXPECT_EQ(LastGameInfo::launchData(), nullptr);
    EXPECT_FALSE(SceneLoader::instance()->isLoading());

    // The level launched is the tapped one, index 1, and not the current one, index 3.
    Tap(list->_levelButtons[1]->gameObject());
    EXPECT_TRUE(WindowManager::OpenWindows().empty());
    const auto launch = LastGameInfo::goalLaunchData();
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->difficulty, 1);
    EXPECT_EQ(launch->level, 1);
    EXPECT_TRUE(launch->aimingHintsAvailable);
    EXPECT_EQ(LoadedScene(), "GoalGameLevel_02");
}

TEST_F(LobbyWindowsTest, StarsNeverDropOnALevelButton) {
    struct Case {
        int initial, later, shown;
    };
    // The button keeps the higher of the two counts: 3 then 1 stays 3, 1 then 3 rises to 3, and 2
    // then 0 stays 2.
    for (const Case& c : {Case{3, 1, 3}, Case{1, 3, 3}, Case{2, 0, 2}}) {
        GameObject* obj = Templates::Instantiate(Korvu::UIControllers::LobbyWindowTemplates::LEVEL_BUTTON, gameCanvas);
        auto* b = obj->GetComponent<LevelButtonsController>();
        b->Init(4, LevelButtonsController::OPEN, c.initial);
        b->UpdateState(LevelButtonsController::OPEN, c.later);
        EXPECT_EQ(b->starsCount(), c.shown);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(b->_stars->GetChild(s)->GetComponent<Korvu::UIControllers::Controllers::ToggleSpriteController>()->isOn(),
                      s < c.shown);
        // Marking the button changes its face but must not touch the stars.
        b->MarkAsCurrent();
        EXPECT_EQ(b->starsCount(), c.shown);
        EXPECT_TRUE(ShowsFace(b, LevelButtonsController::CURRENT));
        GameObject::Destroy(obj);
    }
}

TEST_F(LobbyWindowsTest, DraggingTheRowScrollsByWholeSlotsAndChoosesNoLevel) {
    GameObject* w = WindowManager::ShowQuestsWindow();
    backend.RunSeconds(0.7f);
    QuestListController* list = List(w, 0);
    GameObject* content = list->_content.get();
    ASSERT_EQ(content->transform().localPosition().x, 0.0f);
    // Input is given in screen pixels and the row is laid out in canvas units; this ratio turns a
    // distance in slots into one for the pointer.
    const float pixelsPerUnit = content->GetComponent<RectTransform>()->screenRect().width /
                                content->GetComponent<RectTransform>()->rect().width;
    // A case starts where the one before left the row. From 0 a drag of 2.2 slots settles at 2, or
    // -690. Another 0.4 makes 2.4 and falls back to 2. A drag of 2.4 to the right would end at
    // -0.4 and stops at 0.
    struct Case {
        float slots;  // to the left, starting on the first button in view
        float rowX;
        int firstShown;
    };
    // A short drag settles back and leaves the finger on the button it pressed.
    for (const Case& c : {Case{2.2f, -690.0f, 2}, Case{0.4f, -690.0f, 2}, Case{-2.4f, 0.0f, 0}}) {
        SCOPED_TRACE(c.slots);
        // The first button in view: a row at -690 gives 690 / 345 = 2. Buttons further left are
        // switched off and could not be pressed.
        const int pressed = static_cast<int>(-content->transform().localPosition().x / 345.0f);
        glm::vec2 p = list->_levelButtons[static_cast<size_t>(pressed)]->GetComponent<RectTransform>()->screenRect().center();
        HeadlessInput::Submit(InputEvent::MouseMove(p));
        HeadlessInput::Submit(InputEvent::MouseDown(0));
        backend.RunFrames(1);
        // The way is split into ten moves with a frame after each, so the row sees a drag and not
        // one jump. For 2.2 slots that is 759 units, 75.9 at a time.
        for (int i = 0; i < 10; ++i) {
            p.x -= 345.0f * c.slots * pixelsPerUnit / 10.0f;
            HeadlessInput::Submit(InputEvent::MouseMove(p));
            backend.RunFrames(1);
        }
        // Cleared just before the release, since letting go over a button is what could count as a
        // click.
        sounds.clear();
        HeadlessInput::Submit(InputEvent::MouseUp(0));
        // Leaves the row time to glide to a whole slot before its position is read.
        backend.RunSeconds(0.5f);
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(LastGameInfo::launchData(), nullptr);
        EXPECT_EQ(WindowManager::OpenWindows(), std::vector<GameObject*>{w});
        EXPECT_FLOAT_EQ(content->transform().localPosition().x, c.rowX);
        // Only the five levels in view are shown.
        for (int i = 0; i < kLevels; ++i)
            EXPECT_EQ(list->_levelButtons[static_cast<size_t>(i)]->gameObject()->activeSelf(),
                      i >= c.firstShown && i < c.firstShown + 5)
                << i;
    }
}

// Every button here closes its window; the store buttons open the page without a sound, the others
// play the back sound.
TEST_F(LobbyWindowsTest, TheOnlineAndUpdateWindowsCloseAndOnlyTheirStoreButtonsOpenThePage) {
    struct Case {
        GameObject* (*open)();
        const char* button;
        bool store;
    };
    // The cases that open no page come first: the last opened address is not reset between cases,
    // so after a store button it would no longer be empty.
    const Case cases[] = {
        {WindowManager::ShowUnderConstructionWindow, "Panel/DoneButton", false},
        {WindowManager::ShowUpdateWindow, "Panel/LaterButton", false},
        {WindowManager::ShowUpdateWindow, "Panel/CloseButton", false},
        {WindowManager::ShowUnderConstructionWindow, "Panel/FeedbackButton", true},
        {WindowManager::ShowUpdateWindow, "Panel/UpdateButton", true},
    };
    for (const Case& c : cases) {
        GameObject* w = c.open();
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->name() + "/" + c.button);
        backend.RunSeconds(0.7f);
        sounds.clear();
        Tap(w, c.button);
        EXPECT_TRUE(WindowManager::OpenWindows().empty());
        EXPECT_EQ(sounds, c.store ? std::vector<UISound>{} : std::vector<UISound>{UISound::Back});
        EXPECT_EQ(Application::lastOpenedURL().empty(), !c.store);
    }
}

}  // namespace
}  // namespace KorvuTest
