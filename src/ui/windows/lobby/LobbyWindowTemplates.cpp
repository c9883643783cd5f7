/*
 * Builds the lobby's windows in code and registers each as a named template: match and training
 * setup, quest levels, the online notice and the update notice. RegisterAll stores one function
 * per name, which fills an empty root when the template is used. For a window, that function takes
 * the panel from WindowTemplates::Body, lays widgets on it and hands them to a controller on the
 * root through its fields. The helpers at the top make the pieces that several windows share. The
 * level button is a template of its own, which the quest lists refer to by name.
 */
#include "ui/windows/lobby/LobbyWindowTemplates.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "ui/controls/Controls.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/lobby/LobbyWindows.h"
#include "ui/windows/lobby/QuestList.h"

namespace Korvu::UIControllers {

using namespace Korvu::Engine;
using namespace Korvu::UIControllers::Look;
using namespace Korvu::UIControllers::Controllers;
using namespace Korvu::UIControllers::WindowsControllers;
using Managers::WindowManager;

namespace {

// The face of a locked level; the two colours after it serve the last two difficulties on the
// quests window's play button.
constexpr glm::vec4 kLocked{0.24f, 0.20f, 0.17f, 1.0f};
constexpr glm::vec4 kEmber{0.78f, 0.30f, 0.12f, 1.0f};
constexpr glm::vec4 kCrimson{0.62f, 0.12f, 0.12f, 1.0f};

// A caption over a row of choices.
void Caption(GameObject* panel, const std::string& name, const std::string& text, float y) {
    Label(Widget(name, panel, kCenter, {0.0f, y}, {900.0f, 70.0f}), text, 34.0f, true,
          {kGold.r, kGold.g, kGold.b, 0.85f});
}

// A row of choices ("Item0", "Item1", ...) with a gold frame round the chosen one.
SelectorController* SelectorRow(GameObject* panel, const std::string& name, const std::vector<const char*>& labels,
                                float y, glm::vec2 itemSize, float gap) {
    // The row is centred on its middle item or gap. Four items 280 wide with a gap of 24 give a
    // step of 304 and centres at -456, -152, 152 and 456.
    const float step = itemSize.x + gap;
    const float width = step * static_cast<float>(labels.size());
    GameObject* row = Widget(name, panel, kCenter, {0.0f, y}, {width, itemSize.y});
    auto* selector = row->AddComponent<SelectorController>();
    for (size_t i = 0; i < labels.size(); ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(labels.size()) - 1.0f) * 0.5f) * step;
        Button* b = LabelButton("Item" + std::to_string(i), row, kCenter, {x, 0.0f}, itemSize, labels[i], kWalnutDeep);
        auto* item = b->gameObject()->AddComponent<SelectorButtonController>();
        GameObject* matte = Stretched("Matte", b->gameObject(), -7.0f);
        // Placed first among the button's children, so the frame lies behind the label. It starts
        // with zero alpha and is invisible until the item's controller colours it.
        matte->SetAsFirstSibling();
        item->_matteImage = Fill(matte, {kGold.r, kGold.g, kGold.b, 0.0f}, kFrame);
        // Pushed from left to right, so an item's place in the list equals its index in `labels`
        // and the number in its name.
        selector->_selectorItems.push_back(item);
    }
    return selector;
}

SelectorController* TableSizeRow(GameObject* panel, float y) {
    // Shared by the match and training windows so that both offer the same sizes in the same
    // order. Two items of 360 with a gap of 40 stand at -200 and 200.
    return SelectorRow(panel, "TableSizeSelector", {"10 FT", "12 FT"}, y, {360.0f, 120.0f}, 40.0f);
}

Button* PlayButton(GameObject* panel, const std::string& label = "PLAY") {
    return LabelButton("PlayButton", panel, kBottom, {0.0f, 115.0f}, {520.0f, 140.0f}, label);
}

void RegisterGameParameters() {
    Templates::Register(WindowManager::GAME_PARAMETERS_WINDOW, [](GameObject& root) {
        GameObject* panel = WindowTemplates::Body(root, {1340.0f, 860.0f}, "MATCH");
        // A caption stands 100 units above the row it names: 225 over 125 here, -5 over -105 for
        // the table. Keep the distance when moving either.
        Caption(panel, "DifficultyCaption", "OPPONENT", 225.0f);
        auto* c = root.AddComponent<GameParametersWindowController>();
        c->_difficultySelector =
            SelectorRow(panel, "DifficultySelector", {"NOVICE", "AMATEUR", "PRO", "MASTER"}, 125.0f, {280.0f, 120.0f}, 24.0f);
        Caption(panel, "TableCaption", "TABLE", -5.0f);
        c->_tableSizeSelector = TableSizeRow(panel, -105.0f);
        c->_playButton = PlayButton(panel);
        c->_backButton = WindowTemplates::CloseButton(panel);
    });
}

void RegisterTrainingParameters() {
    Templates::Register(WindowManager::TRAINING_PARAMETERS_WINDOW, [](GameObject& root) {
        GameObject* panel = WindowTemplates::Body(root, {1140.0f, 760.0f}, "TRAINING");
        WindowTemplates::Message(panel, "Free practice: place the balls where you like,\nrerack and take shots back.",
                                 175.0f, 1000.0f);
        Caption(panel, "TableCaption", "TABLE", 45.0f);
        auto* c = root.AddComponent<TrainingParametersWindowController>();
        c->_tableSizeSelector = TableSizeRow(panel, -55.0f);
        c->_playButton = PlayButton(panel);
        c->_backButton = WindowTemplates::CloseButton(panel);
    });
}

// A padlock: a shackle ring over a brass body.
void Padlock(GameObject* parent) {
    // The ring covers heights -9 to 61 and the body -49 to 21, so they overlap by 30 units and the
    // shackle seems to enter the body. The order of creation puts the body over the ring, and the
    // keyhole over both.
    Fill(Widget("Shackle", parent, kCenter, {0.0f, 26.0f}, {62.0f, 70.0f}), {0.78f, 0.66f, 0.44f, 1.0f}, kRing);
    Fill(Widget("Body", parent, kCenter, {0.0f, -14.0f}, {92.0f, 70.0f}), {0.78f, 0.66f, 0.44f, 1.0f}, kRounded);
    Fill(Widget("Keyhole", parent, kCenter, {0.0f, -10.0f}, {18.0f, 26.0f}), kWalnutDeep, kPill);
}

void RegisterLevelButton() {
    Templates::Register(LobbyWindowTemplates::LEVEL_BUTTON, [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        // Both anchors are the same point, so the size delta is the button's full size and does
        // not follow the parent. Being on the left edge, a button's x is measured from the start
        // of the row.
        rt->setAnchors(kLeft, kLeft);
        rt->setSizeDelta({290.0f, 290.0f});
        auto* button = root.AddComponent<Button>();
        button->setSprite(kRounded);
        button->setColors(ButtonColours());
        Fill(Stretched("Rim", &root, 8.0f), {kGold.r, kGold.g, kGold.b, 0.45f}, kFrame);
        auto* c = root.AddComponent<LevelButtonsController>();
        c->_image = button;
        // The faces share one sprite and differ only in colour, and their order in the list is
        // what tells them apart.
        c->_sprites = {LevelButtonsController::Face{kRounded, kLocked}, LevelButtonsController::Face{kRounded, kFelt},
                       LevelButtonsController::Face{kRounded, kAmber}};
        c->_indexText = Label(Widget("Index", &root, kCenter, {0.0f, 42.0f}, {260.0f, 150.0f}), "1", 104.0f, true, kCream);
        GameObject* stars = Widget("Stars", &root, kBottom, {0.0f, 62.0f}, {230.0f, 70.0f});
        for (int i = 0; i < 3; ++i) {
            // The stars stand at -72, 0 and 72, with the middle one raised by 6 to form a slight
            // arch. Names count from 1, the loop from 0.
            GameObject* star = Widget("Star" + std::to_string(i + 1), stars, kCenter,
                                      {(static_cast<float>(i) - 1.0f) * 72.0f, i == 1 ? 6.0f : 0.0f}, {60.0f, 60.0f});
            auto* mark = star->AddComponent<ToggleSpriteController>();
            GameObject* off = Stretched("Off", star);
            Fill(off, {0.0f, 0.0f, 0.0f, 0.35f}, kCircle);
            GameObject* on = Stretched("On", star);
            Fill(on, kGold, kCircle);
            // A child of the lit image, so the highlight disappears together with it when the star
            // is off.
            Fill(Widget("Shine", on, {0.35f, 0.65f}, {0.0f, 0.0f}, {20.0f, 20.0f}), {kCream.r, kCream.g, kCream.b, 0.6f}, kCircle);
            mark->offImage = off;
            mark->onImage = on;
            // Called once both images are assigned, so that the star starts unlit with the right
            // one showing.
            mark->SetIsOn(false);
        }
        c->_stars = stars;
        GameObject* lock = Widget("Lock", &root, kBottom, {0.0f, 58.0f}, {110.0f, 110.0f});
        // Shrinks the lock as a whole, so Padlock can keep its own measures: the 92-unit body
        // comes out about 74 wide.
        lock->transform().setLocalScale(glm::vec3(0.8f, 0.8f, 1.0f));
        Padlock(lock);
        c->_lock = lock;
    });
}

void RegisterQuests() {
    Templates::Register(WindowManager::QUESTS_WINDOW, [](GameObject& root) {
        // The body gets an empty title because this window's title changes with the difficulty;
        // the band below carries it instead.
        GameObject* panel = WindowTemplates::Body(root, {1600.0f, 880.0f}, "");
        auto* c = root.AddComponent<QuestsWindowController>();

        GameObject* band = Widget("TitleBand", panel, kTop, {0.0f, -72.0f}, {880.0f, 100.0f});
        Fill(band, kFelt, kPill);
        // The index is the difficulty: odd ones use the 12 ft table, and those from 2 up play
        // without hints. Difficulty 2, for instance, is 10 ft with no hints. The descriptions
        // follow the same order.
        const char* titles[] = {"10 FT · WITH HINTS", "12 FT · WITH HINTS", "10 FT · NO HINTS", "12 FT · NO HINTS"};
        const char* descriptions[] = {
            "The ten-foot table with the aiming line: learn the angles.",
            "The twelve-foot table with the aiming line: longer shots, the same help.",
            "The ten-foot table without the aiming line: trust your eye.",
            "The twelve-foot table without the aiming line: the master's test.",
        };
        // Each pass adds one title, one description and one level row, so the controller's three
        // lists share the index d. The four sets lie in the same place and would cover each other
        // if shown together.
        for (int d = 0; d < 4; ++d) {
            const std::string n = std::to_string(d);
            c->_titles.push_back(Label(Stretched("Title" + n, band), titles[d], 50.0f, true, kGold)->gameObject());
            c->_descriptions.push_back(
                Label(Widget("Description" + n, panel, kCenter, {0.0f, -180.0f}, {1400.0f, 80.0f}), descriptions[d], 38.0f)
                    ->gameObject());

            // One row of levels per difficulty: slot centres 345 apart, five in view.
            GameObject* quest = Stretched("Quest" + n, panel);
            auto* list = quest->AddComponent<QuestListController>();
            list->_levelButtonTemplate = LobbyWindowTemplates::LEVEL_BUTTON;
            // Five slot centres have four spaces between them: 4 x 345 = 1380 units, from the
            // first centre to the fifth. The 0.8 scale of the row makes that 1104 on the panel.
            const float span = QuestListController::BUTTON_SPACING * 4.0f;
            GameObject* row = Widget("LevelRow", quest, kCenter, {0.0f, 40.0f}, {span, 300.0f});
            row->transform().setLocalScale(glm::vec3(0.8f, 0.8f, 1.0f));
            GameObject* dragArea = Stretched("DragArea", row);
            // Negative insets push the area out past the row. A 290-unit button centred on either
            // end sticks out by 145, so 185 covers it with 40 to spare.
            dragArea->GetComponent<RectTransform>()->Stretch(-185.0f, -12.0f, -185.0f, -12.0f);
            Fill(dragArea, {0.0f, 0.0f, 0.0f, 0.18f}, kRounded, true);
            GameObject* content = Widget("Content", row, kLeft, {0.0f, 0.0f}, {span, 300.0f});
            // With the pivot on the left as well, the content's left edge meets the row's. A
            // centred pivot would put half of it outside.
            content->GetComponent<RectTransform>()->setPivot(kLeft);
            list->_content = content;
            // The scroller and the list must share this one content object, or dragging would move
            // something other than the level buttons.
            row->AddComponent<LevelRowScroller>()->_content = content;
            c->_quests.push_back(quest);
        }
        // Stands at the same height as the level rows, in the place they would fill.
        c->_emptyNotice = Label(Widget("EmptyNotice", panel, kCenter, {0.0f, 40.0f}, {1200.0f, 200.0f}),
                                "The quest levels are on their way.", 44.0f, false, kCream)
                              ->gameObject();

        c->_leftButton = RoundButton("LeftButton", panel, kTop, {-540.0f, -72.0f}, 120.0f, "<");
        c->_rightButton = RoundButton("RightButton", panel, kTop, {540.0f, -72.0f}, 120.0f, ">");
        Button* play = PlayButton(panel);
        // The play button warms up with the difficulty.
        auto* images = play->gameObject()->AddComponent<PlayButtonController>();
        // The order is that of the difficulties, from 0 to 3. The name takes the list's size
        // before the push, giving Difficulty0 to Difficulty3.
        for (const glm::vec4& colour : {kFelt, kAmber, kEmber, kCrimson}) {
            GameObject* image = Stretched("Difficulty" + std::to_string(images->images.size()), play->gameObject(), 6.0f);
            Fill(image, colour, kRounded);
            // Each colour goes behind the button's label. This reverses their order among the
            // children, but the list keeps the order of difficulty, so use its index and not the
            // child's.
            image->SetAsFirstSibling();
            images->images.push_back(image);
        }
        c->_playButton = play;
        c->_backButton = WindowTemplates::CloseButton(panel);
    });
}

void RegisterUnderConstruction() {
    Templates::Register(WindowManager::UNDER_CONSTRUCTION_WINDOW, [](GameObject& root) {
        GameObject* panel = WindowTemplates::Body(root, {1060.0f, 660.0f}, "ONLINE");
        WindowTemplates::Message(panel, "Games against other players are on their way.\nTell us what you would like to see!",
                                 40.0f, 960.0f);
        auto* c = root.AddComponent<UnderСonstructionWindowController>();
        // The two buttons are 400 wide with centres 440 apart, which leaves a gap of 40 in the
        // middle of the panel.
        c->_feadbackButton =
            LabelButton("FeedbackButton", panel, kBottom, {-220.0f, 120.0f}, {400.0f, 130.0f}, "FEEDBACK", kFelt);
        c->DoneButton_ = LabelButton("DoneButton", panel, kBottom, {220.0f, 120.0f}, {400.0f, 130.0f}, "OK");
    });
}

void RegisterUpdate() {
    Templates::Register(WindowManager::UPDATE_WINDOW, [](GameObject& root) {
        GameObject* panel = WindowTemplates::Body(root, {1060.0f, 660.0f}, "NEW VERSION");
        WindowTemplates::Message(panel, "A new version of Korvu Pyramid is out.\nUpdate now to get it.", 40.0f, 960.0f);
        auto* c = root.AddComponent<UpdateWindowController>();
        c->_updateButton = LabelButton("UpdateButton", panel, kBottom, {-220.0f, 120.0f}, {400.0f, 130.0f}, "UPDATE");
        c->_laterButton =
            LabelButton("LaterButton", panel, kBottom, {220.0f, 120.0f}, {400.0f, 130.0f}, "LATER", kWalnutDeep);
        // The round button fills a field of its own, apart from _laterButton, so the controller
        // can bind the two separately.
        c->_doneButton = WindowTemplates::CloseButton(panel);
    });
}

}  // namespace

void LobbyWindowTemplates::RegisterAll() {
    // The common windows come first. The checks below make a second call harmless and leave alone
    // a template already registered under the same name.
    WindowTemplates::RegisterAll();
    if (!Templates::Exists(WindowManager::GAME_PARAMETERS_WINDOW)) RegisterGameParameters();
    if (!Templates::Exists(WindowManager::TRAINING_PARAMETERS_WINDOW)) RegisterTrainingParameters();
    // Quest lists hold only this template's name, so it has to be registered before a list creates
    // its first button, not before the quests window is registered.
    if (!Templates::Exists(LEVEL_BUTTON)) RegisterLevelButton();
    if (!Templates::Exists(WindowManager::QUESTS_WINDOW)) RegisterQuests();
    if (!Templates::Exists(WindowManager::UNDER_CONSTRUCTION_WINDOW)) RegisterUnderConstruction();
    if (!Templates::Exists(WindowManager::UPDATE_WINDOW)) RegisterUpdate();
}

}  // namespace Korvu::UIControllers
