#include "ui/windows/WindowTemplates.h"

#include <memory>
#include <string>

#include "engine/Templates.h"
#include "engine/render/Material.h"
#include "ui/controls/Animations.h"
#include "ui/controls/Controls.h"
#include "ui/controls/UILook.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/Windows.h"

namespace Korvu::UIControllers {

using namespace Korvu::Engine;
using namespace Korvu::UIControllers::Look;
using namespace Korvu::UIControllers::Controllers;
using namespace Korvu::UIControllers::WindowsControllers;
using Managers::WindowManager;

namespace {

constexpr glm::vec2 kTopRight{1.0f, 1.0f};

// Faint diagonal gold stripes, one tile of a repeating pattern.
std::shared_ptr<PixelImage> Stripes() {
    constexpr int kSize = 64, kPeriod = 32, kStripe = 12;
    auto image = PixelImage::Create(kSize, kSize, {255, 255, 255, 0});
    image->repeat = true;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if ((x + y) % kPeriod < kStripe) image->SetPixel(x, y, {255, 255, 255, 255});
    return image;
}

// The window root fills the canvas; the panel springs open while the shade behind it fades in. A
// striped panel (the results) carries the stripes under its title and contents.
GameObject* Body(GameObject& root, glm::vec2 size, const std::string& title, bool striped = false) {
    root.AddComponent<RectTransform>()->Stretch();
    GameObject* panel = WindowPanel(&root, size, title);
    root.FindChild("Shadow")->AddComponent<FadeInWindowAnimationController>();
    if (!striped) {
        panel->AddComponent<WindowAnimationController>();
        return panel;
    }
    panel->AddComponent<StripedWindowAnimationController>();
    GameObject* stripes = Stretched("Stripes", panel, 14.0f);
    stripes->SetSiblingIndex(0);
    auto* image = stripes->AddComponent<RawImage>();
    image->setTexture(TextureRef{{}, Stripes()});
    image->setColor({kGold.r, kGold.g, kGold.b, 0.07f});
    image->setUvRect({0.0f, 0.0f, (size.x - 28.0f) / 64.0f, (size.y - 28.0f) / 64.0f});
    image->setRaycastTarget(false);
    return panel;
}

void Message(GameObject* panel, const std::string& text, float y, float width, float fontSize = 44.0f) {
    Label(Widget("Message", panel, kCenter, {0.0f, y}, {width, 200.0f}), text, fontSize, false, kCream);
}

Button* Close(GameObject* panel) {
    return RoundButton("CloseButton", panel, kTopRight, {-85.0f, -85.0f}, 120.0f, "X", kWalnutDeep);
}

Toggle* ToggleRow(GameObject* page, const std::string& name, const std::string& label, glm::vec2 position) {
    GameObject* row = Widget(name + "Row", page, kCenter, position, {560.0f, 120.0f});
    Label(Widget("Label", row, {0.0f, 0.5f}, {190.0f, 0.0f}, {380.0f, 110.0f}), label, 38.0f, false, kCream)
        ->setAlignment(TextAlign::MiddleLeft);
    GameObject* obj = Widget(name, row, {1.0f, 0.5f}, {-90.0f, 0.0f}, {180.0f, 110.0f});
    auto* toggle = obj->AddComponent<Toggle>();
    toggle->setSprite(kPill);
    toggle->setColor(kWalnutDeep);
    Fill(Stretched("Rim", obj, 2.0f), {kGold.r, kGold.g, kGold.b, 0.6f}, kFrame);
    // Off: a dim knob at the left; the "On" picture covers it with the lit track and knob.
    Fill(Widget("OffKnob", obj, {0.0f, 0.5f}, {55.0f, 0.0f}, {80.0f, 80.0f}), {0.52f, 0.46f, 0.38f, 1.0f}, kCircle);
    GameObject* on = Stretched("On", obj, 10.0f);
    Fill(on, kFelt, kPill);
    Fill(Widget("Knob", on, {1.0f, 0.5f}, {-45.0f, 0.0f}, {80.0f, 80.0f}), kGold, kCircle);
    toggle->setGraphic(on);
    on->SetActive(false);
    return toggle;
}

Slider* SliderRow(GameObject* page, const std::string& name, const std::string& label, float y) {
    GameObject* row = Widget(name + "Row", page, kCenter, {0.0f, y}, {1100.0f, 120.0f});
    Label(Widget("Label", row, {0.0f, 0.5f}, {170.0f, 0.0f}, {340.0f, 110.0f}), label, 40.0f, false, kCream)
        ->setAlignment(TextAlign::MiddleLeft);
    GameObject* obj = Widget(name, row, {1.0f, 0.5f}, {-370.0f, 0.0f}, {700.0f, 120.0f});
    auto* slider = obj->AddComponent<Slider>();
    slider->setColor({0, 0, 0, 0});  // the whole row height takes the finger; the track is drawn below
    GameObject* track = Widget("Track", obj, kCenter, {0.0f, 0.0f}, {700.0f, 34.0f});
    Fill(track, kWalnutDeep, kPill);
    auto* fill = Stretched("Fill", track)->AddComponent<Image>();
    fill->setColor(kGold);
    fill->setSprite(kPill);
    fill->setType(ImageType::Filled);
    fill->setRaycastTarget(false);
    slider->setFillImage(fill);
    // A knob about twice the track's height rides its end of the fill; the rows stay clear of it.
    GameObject* knob = Widget("Knob", obj, {1.0f, 0.5f}, {0.0f, 0.0f}, {68.0f, 68.0f});
    Fill(Widget("Shadow", knob, {0.5f, 0.5f}, {0.0f, -4.0f}, {74.0f, 74.0f}), {0, 0, 0, 0.35f}, kCircle);
    Fill(Stretched("Face", knob), {0.96f, 0.92f, 0.84f, 1.0f}, kCircle);
    Fill(Widget("Shine", knob, {0.5f, 0.5f}, {0.0f, 8.0f}, {40.0f, 40.0f}), {1, 1, 1, 0.3f}, kCircle);
    Fill(Stretched("Ring", knob, 1.0f), {kGold.r * 0.6f, kGold.g * 0.6f, kGold.b * 0.6f, 1.0f}, kRing);
    slider->setHandle(knob->GetComponent<RectTransform>());
    return slider;
}

void RegisterPause() {
    Templates::Register(WindowManager::PAUSE_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {900.0f, 740.0f}, "PAUSE");
        auto* c = root.AddComponent<PauseWindowController>();
        c->_resumeButton = LabelButton("ResumeButton", panel, kTop, {0.0f, -250.0f}, {620.0f, 130.0f}, "RESUME");
        c->_restartButton =
            LabelButton("RestartButton", panel, kTop, {0.0f, -410.0f}, {620.0f, 130.0f}, "RESTART", kFelt);
        c->_settingsButton =
            LabelButton("SettingsButton", panel, kTop, {-160.0f, -580.0f}, {300.0f, 130.0f}, "SETTINGS", kWalnutDeep);
        c->_homeButton = LabelButton("HomeButton", panel, kTop, {160.0f, -580.0f}, {300.0f, 130.0f}, "MENU", kWalnutDeep);
    });
}

void RegisterSettings() {
    Templates::Register(WindowManager::SETTINGS_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1400.0f, 900.0f}, "SETTINGS");
        auto* c = root.AddComponent<SettingsWindowController>();

        // Tab bar with arrows at its sides.
        GameObject* bar = Widget("TabBar", panel, kTop, {0.0f, -205.0f}, {900.0f, 120.0f});
        auto* tabs = bar->AddComponent<TabsController>();
        const char* tabNames[] = {"GAME", "SOUND"};
        for (int i = 0; i < 2; ++i) {
            Button* b = LabelButton(std::string(tabNames[i]) + "Tab", bar, kCenter,
                                    {(i == 0 ? -200.0f : 200.0f), 0.0f}, {380.0f, 110.0f}, tabNames[i], kDim);
            auto* tab = b->gameObject()->AddComponent<TabButtonController>();
            // The chosen tab in the felt of the title band, so its cream label stays legible.
            tab->_activeColor = kFelt;
            tab->_inactiveColor = kDim;
            GameObject* tri = Widget("Triangle", b->gameObject(), kBottom, {0.0f, -7.0f}, {120.0f, 9.0f});
            tab->_triangle = Fill(tri, kGold, kPill);
            tabs->_tabs.push_back(tab);
        }
        c->_tabsController = tabs;
        c->_leftButton = RoundButton("LeftButton", panel, kTop, {-560.0f, -205.0f}, 120.0f, "<");
        c->_rightButton = RoundButton("RightButton", panel, kTop, {560.0f, -205.0f}, 120.0f, ">");

        // Page 0: the game options and the graphics quality.
        GameObject* game = Widget("GamePage", panel, kCenter, {0.0f, -40.0f}, {1300.0f, 480.0f});
        c->_showLocationToggle = ToggleRow(game, "LocationToggle", "Room", {-320.0f, 160.0f});
        c->_showTrailsToggle = ToggleRow(game, "TrailsToggle", "Trails", {320.0f, 160.0f});
        c->_clearTrailsToggle = ToggleRow(game, "ClearTrailsToggle", "Clear trails", {-320.0f, 20.0f});
        c->_autocueballToggle = ToggleRow(game, "AutoCueballToggle", "Auto cue ball", {320.0f, 20.0f});
        // Lined up with the toggle rows: the label at their labels' left edge, the choices ending
        // at their switches' right edge.
        Label(Widget("QualityLabel", game, kCenter, {-450.0f, -150.0f}, {300.0f, 110.0f}), "Graphics", 38.0f, false,
              kCream)
            ->setAlignment(TextAlign::MiddleLeft);
        GameObject* quality = Widget("QualitySelector", game, kCenter, {160.0f, -150.0f}, {900.0f, 120.0f});
        auto* selector = quality->AddComponent<SelectorController>();
        const char* levels[] = {"LOW", "MEDIUM", "HIGH"};
        for (int i = 0; i < 3; ++i) {
            Button* b = LabelButton(std::string(levels[i]) + "Item", quality, kCenter,
                                    {(static_cast<float>(i) - 1.0f) * 300.0f, 0.0f}, {280.0f, 110.0f}, levels[i],
                                    kWalnutDeep);
            auto* item = b->gameObject()->AddComponent<SelectorButtonController>();
            GameObject* matte = Stretched("Matte", b->gameObject(), -6.0f);
            matte->SetAsFirstSibling();
            item->_matteImage = Fill(matte, {kGold.r, kGold.g, kGold.b, 0.0f}, kFrame);
            selector->_selectorItems.push_back(item);
        }
        c->_graphicsQualitySelector = selector;

        // Page 1: the three volumes.
        GameObject* sound = Widget("SoundPage", panel, kCenter, {0.0f, -40.0f}, {1300.0f, 480.0f});
        c->_ballsVolume = SliderRow(sound, "BallsVolume", "Balls", 150.0f);
        c->_musicVolume = SliderRow(sound, "MusicVolume", "Music", 0.0f);
        c->_UIVolume = SliderRow(sound, "UIVolume", "Interface", -150.0f);

        tabs->_tabsContent = {game, sound};
        c->_OKButton = LabelButton("OKButton", panel, kBottom, {0.0f, 105.0f}, {440.0f, 130.0f}, "OK");
    });
}

void RegisterExit() {
    Templates::Register(WindowManager::EXIT_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1000.0f, 640.0f}, "LEAVE GAME?");
        Message(panel, "The game in progress will be lost.", 40.0f, 880.0f);
        auto* c = root.AddComponent<ExitWindowController>();
        c->_exitButton = LabelButton("ExitButton", panel, kBottom, {-210.0f, 120.0f}, {380.0f, 130.0f}, "LEAVE", kFelt);
        c->_resumeButton = LabelButton("ResumeButton", panel, kBottom, {210.0f, 120.0f}, {380.0f, 130.0f}, "STAY");
    });
}

void RegisterHintSelect() {
    Templates::Register(WindowManager::HINT_SELECT_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1300.0f, 700.0f}, "AIMING HINT");
        auto* c = root.AddComponent<HintSelectWindowController>();
        struct Choice {
            const char* name;
            const char* label;
            const char* caption;
            ButtonRef* button;
            ObjectRef<ToggleSpriteController>* mark;
        };
        const Choice choices[] = {
            {"HintX1Button", "X1", "Short line", &c->_hintX1Button, &c->_hintX1Controller},
            {"HintX2Button", "X2", "Long line (video)", &c->_hintX2Button, &c->_hintX2Controller},
            {"HintX0Button", "OFF", "No line", &c->_hintX0Button, &c->_hintX3Controller},
        };
        for (int i = 0; i < 3; ++i) {
            const float x = (static_cast<float>(i) - 1.0f) * 390.0f;
            Button* b = LabelButton(choices[i].name, panel, kCenter, {x, -20.0f}, {340.0f, 300.0f}, choices[i].label,
                                    i == 1 ? kAmber : kFelt);
            auto* mark = b->gameObject()->AddComponent<ToggleSpriteController>();
            GameObject* off = Stretched("Off", b->gameObject(), -4.0f);
            Fill(off, {kCream.r, kCream.g, kCream.b, 0.25f}, kFrame);
            GameObject* on = Stretched("On", b->gameObject(), -10.0f);
            Fill(on, kGold, kFrame);
            mark->offImage = off;
            mark->onImage = on;
            mark->SetIsOn(false);
            Label(Widget("Caption", panel, kCenter, {x, -230.0f}, {360.0f, 80.0f}), choices[i].caption, 32.0f);
            *choices[i].button = b;
            *choices[i].mark = mark;
        }
        c->_closeButton = Close(panel);
    });
}

template <class Controller>
void RegisterOffer(const char* path, const char* title, const char* text, const char* buttonName,
                   ButtonRef Controller::*addButton) {
    Templates::Register(path, [=](GameObject& root) {
        GameObject* panel = Body(root, {1000.0f, 640.0f}, title);
        Message(panel, text, 40.0f, 860.0f);
        auto* c = root.AddComponent<Controller>();
        c->*addButton = LabelButton(buttonName, panel, kBottom, {0.0f, 120.0f}, {520.0f, 130.0f}, "WATCH VIDEO");
        c->_closeButton = Close(panel);
    });
}

// Stars, result texts (one per star count) and a buttons container.
template <class Controller>
GameObject* ResultBody(GameObject& root, Controller* c, const std::string& title) {
    GameObject* panel = Body(root, {1100.0f, 820.0f}, title, true);
    GameObject* stars = Widget("Stars", panel, kTop, {0.0f, -270.0f}, {720.0f, 200.0f});
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 230.0f;
        GameObject* star = Widget("Star" + std::to_string(i + 1), stars, kCenter, {x, i == 1 ? 20.0f : 0.0f},
                                  {180.0f, 180.0f});
        auto* mark = star->AddComponent<ToggleSpriteController>();
        GameObject* off = Stretched("Off", star);
        Fill(off, kDim, kCircle);
        GameObject* on = Stretched("On", star);
        Fill(on, kGold, kCircle);
        Fill(Widget("Shine", on, {0.35f, 0.65f}, {0.0f, 0.0f}, {60.0f, 60.0f}), {kCream.r, kCream.g, kCream.b, 0.55f}, kCircle);
        mark->offImage = off;
        mark->onImage = on;
        mark->SetIsOn(false);
        star->AddComponent<SuccessStarAnimController>();
    }
    GameObject* texts = Widget("ResultTexts", panel, kCenter, {0.0f, -20.0f}, {900.0f, 100.0f});
    const char* results[] = {"Not bad!", "Well played!", "Perfect game!"};
    for (const char* r : results) Label(Stretched(r, texts), r, 52.0f, true, kCream);
    GameObject* buttons = Widget("Buttons", panel, kBottom, {0.0f, 120.0f}, {1000.0f, 140.0f});
    c->_stars = stars;
    c->_resultTexts = texts;
    c->_buttonsContainer = buttons;
    return buttons;
}

void RegisterResults() {
    Templates::Register(WindowManager::WIN_WINDOW, [](GameObject& root) {
        auto* c = root.AddComponent<WinWindowController>();
        GameObject* buttons = ResultBody(root, c, "VICTORY");
        c->_homeButton = LabelButton("HomeButton", buttons, kCenter, {-210.0f, 0.0f}, {380.0f, 130.0f}, "MENU", kFelt);
        c->_againButton = LabelButton("AgainButton", buttons, kCenter, {210.0f, 0.0f}, {380.0f, 130.0f}, "PLAY AGAIN");
    });
    Templates::Register(WindowManager::LOSE_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1000.0f, 640.0f}, "DEFEAT");
        Message(panel, "The computer took this one.\nTry again?", 40.0f, 860.0f);
        auto* c = root.AddComponent<LoseWindowController>();
        c->_homeButton = LabelButton("HomeButton", panel, kBottom, {-210.0f, 120.0f}, {380.0f, 130.0f}, "MENU", kFelt);
        c->_againButton = LabelButton("AgainButton", panel, kBottom, {210.0f, 120.0f}, {380.0f, 130.0f}, "PLAY AGAIN");
    });
    Templates::Register(WindowManager::SUCCESS_WINDOW, [](GameObject& root) {
        auto* c = root.AddComponent<SuccessWindowController>();
        GameObject* buttons = ResultBody(root, c, "LEVEL PASSED");
        c->_homeButton = LabelButton("HomeButton", buttons, kCenter, {-330.0f, 0.0f}, {300.0f, 130.0f}, "MENU", kFelt);
        c->_againButton =
            LabelButton("AgainButton", buttons, kCenter, {0.0f, 0.0f}, {300.0f, 130.0f}, "AGAIN", kWalnutDeep);
        c->_nextButton = LabelButton("NextButton", buttons, kCenter, {330.0f, 0.0f}, {300.0f, 130.0f}, "NEXT");
    });
    Templates::Register(WindowManager::FAIL_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1100.0f, 660.0f}, "LEVEL FAILED");
        Message(panel, "The goal was not reached this time.", 60.0f, 940.0f);
        auto* c = root.AddComponent<FailWindowController>();
        c->_homeButton = LabelButton("HomeButton", panel, kBottom, {-330.0f, 120.0f}, {300.0f, 130.0f}, "MENU", kFelt);
        c->_againButton = LabelButton("AgainButton", panel, kBottom, {0.0f, 120.0f}, {300.0f, 130.0f}, "AGAIN");
        c->_skipButton =
            LabelButton("SkipButton", panel, kBottom, {330.0f, 120.0f}, {300.0f, 130.0f}, "SKIP (VIDEO)", kWalnutDeep);
    });
}

void RegisterMessage() {
    Templates::Register(WindowManager::AD_NOT_READY_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1000.0f, 600.0f}, "NO VIDEO");
        Message(panel, "The video is not ready yet.\nPlease try again a little later.", 40.0f, 860.0f);
        auto* c = root.AddComponent<MessageWindowController>();
        c->_DoneButton = LabelButton("DoneButton", panel, kBottom, {0.0f, 115.0f}, {420.0f, 130.0f}, "OK");
    });
    Templates::Register(WindowManager::TUTORIAL_COMPLETE_WINDOW, [](GameObject& root) {
        GameObject* panel = Body(root, {1100.0f, 640.0f}, "TRAINING DONE");
        Message(panel, "You know the basics now.\nOn to the first quest!", 40.0f, 940.0f);
        auto* c = root.AddComponent<TutorialCompleteWindowController>();
        c->_DoneButton = LabelButton("DoneButton", panel, kBottom, {0.0f, 115.0f}, {420.0f, 130.0f}, "PLAY");
    });
}

}  // namespace

void WindowTemplates::RegisterAll() {
    if (!Templates::Exists(WindowManager::PAUSE_WINDOW)) RegisterPause();
    if (!Templates::Exists(WindowManager::SETTINGS_WINDOW)) RegisterSettings();
    if (!Templates::Exists(WindowManager::EXIT_WINDOW)) RegisterExit();
    if (!Templates::Exists(WindowManager::HINT_SELECT_WINDOW)) RegisterHintSelect();
    if (!Templates::Exists(WindowManager::ADD_TIMEBACKS_WINDOW))
        RegisterOffer<AddTimeBacksWindowController>(WindowManager::ADD_TIMEBACKS_WINDOW, "MORE TIME-BACKS",
                                                    "Watch a short video to get your\nthree time-backs back.",
                                                    "AddTimeBacksButton",
                                                    &AddTimeBacksWindowController::_addTimeBacksButton);
    if (!Templates::Exists(WindowManager::ADD_LIVES_WINDOW))
        RegisterOffer<AddLivesWindowController>(WindowManager::ADD_LIVES_WINDOW, "ONE MORE LIFE",
                                                "Watch a short video to get\nan extra life.", "AddLivesButton",
                                                &AddLivesWindowController::_addLivesButton);
    if (!Templates::Exists(WindowManager::WIN_WINDOW)) RegisterResults();
    if (!Templates::Exists(WindowManager::AD_NOT_READY_WINDOW)) RegisterMessage();
}

GameObject* WindowTemplates::Body(GameObject& root, glm::vec2 size, const std::string& title) {
    return UIControllers::Body(root, size, title);
}

void WindowTemplates::Message(GameObject* panel, const std::string& text, float y, float width) {
    UIControllers::Message(panel, text, y, width);
}

Button* WindowTemplates::CloseButton(GameObject* panel) { return Close(panel); }

}  // namespace Korvu::UIControllers
