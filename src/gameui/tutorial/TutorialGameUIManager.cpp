/*
 * Keeps two things in step for the tutorial: the record of shown panels in TutorialGameUIView and
 * the scene objects that display them. Each panel operation updates the record through the base
 * call, then switches the matching object, which is skipped while the dependencies are absent.
 * Opening a panel first fills in the running level's targets. LateUpdate works from the other end:
 * it reads which panels are really visible and gives the notice band the remaining time.
 */
#include "gameui/tutorial/TutorialGameUIManager.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "game/tutorial/TutorialGameBase.h"
#include "gameui/tutorial/WidgetFollower.h"
#include "physics/StrikeMath.h"
#include "shell/Settings.h"

namespace Korvu::Game::UI {

using Engine::GameObject;

namespace {

// A null object is skipped, so callers can pass a reference's target without testing it.
void Show(GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void Say(const Engine::ObjectRef<Engine::Text>& text, const std::string& what) {
    if (Engine::Text* t = text.get()) t->setText(what);
}

// Whether the mode panel of the game interface holds its Done and Reset buttons now (not when
// the mode came from the keyboard).
bool ConfirmButtonsShown(GameObject* gameUI, const char* modePanel) {
    // A missing link anywhere in the chain counts as no buttons. The test is activeSelf, so only
    // the buttons' own switch matters, not whether the mode panel above them is visible.
    GameObject* panel = gameUI ? gameUI->FindChild(modePanel) : nullptr;
    GameObject* confirm = panel ? panel->FindChild("ConfirmModeButtons") : nullptr;
    return confirm && confirm->activeSelf();
}

}  // namespace

TutorialGameUIManager* TutorialGameUIManager::Create(GameObject* parent) {
    GameObject* obj = GameObject::Create("TutorialGameUI", parent);
    auto* manager = obj->AddComponent<TutorialGameUIManager>();
    manager->Build();
    return manager;
}

void TutorialGameUIManager::Build() {
    // Tested before the base call, so once _built is set neither the base interface nor the
    // tutorial canvas is made a second time.
    if (_built) return;
    // The base build has to come first: the tutorial canvas takes its controls from _root.
    GoalGameUIManager::Build();
    _tutorialDependencies = TutorialGameUIDependencies::Build(gameObject(), _root.get());
}

void TutorialGameUIManager::Init() {
    GoalGameUIManager::Init();
    // Null for a game of another kind; ShowTargets then returns early, and panels open with their
    // marks and texts as they were.
    _tutorialGame = dynamic_cast<Tutorial::TutorialGameBase*>(_game);
    HideAllPanels();
}

void TutorialGameUIManager::ShowSuccessWindow(int starCount) {
    HideAllPanels();
    GoalGameUIManager::ShowSuccessWindow(starCount);
}

void TutorialGameUIManager::ShowFailWindow() {
    HideAllPanels();
    GoalGameUIManager::ShowFailWindow();
}

void TutorialGameUIManager::HideAllPanels() {
    // This loop only decides whether to log, once however many panels are open. It has to read the
    // record before the base call below resets it.
    for (int i = 0; i < TUTORIAL_PANEL_COUNT; ++i)
        if (panelShown(static_cast<TutorialPanel>(i))) {
            Engine::Debug::Log("Tutorial panel: hide all");
            break;
        }
    TutorialGameUIView::HideAllPanels();
    // Every panel object is switched off whatever the record said, so an object out of step with
    // it is hidden too.
    if (const TutorialGameUIDependencies* d = tutorialDependencies())
        for (int i = 0; i < TUTORIAL_PANEL_COUNT; ++i) Show(d->panel(static_cast<TutorialPanel>(i)), false);
}

void TutorialGameUIManager::SetAnimationPanelActive(TutorialPanel panel, bool active) {
    // Targets are set before the object appears, so it never shows the values of an earlier step.
    // This also runs for a panel that is already open, which refreshes its targets.
    if (active) ShowTargets(panel);
    if (panelShown(panel) != active)
        Engine::Debug::Log(std::string("Tutorial panel: ") + (active ? "show " : "hide ") + PanelName(panel));
    // The record first: for the around and zoom panels it asks for the gesture's refresh.
    TutorialGameUIView::SetAnimationPanelActive(panel, active);
    if (const TutorialGameUIDependencies* d = tutorialDependencies()) Show(d->panel(panel), active);
}

void TutorialGameUIManager::SetPowerAnimationPanelFingerActive(bool active) {
    TutorialGameUIView::SetPowerAnimationPanelFingerActive(active);
    if (const TutorialGameUIDependencies* d = tutorialDependencies()) SetFirstChildActive(d->setPowerAnimationPanel.get(), active);
}

void TutorialGameUIManager::UpdateAroundAnimationShown() {
    TutorialGameUIView::UpdateAroundAnimationShown();
    if (const TutorialGameUIDependencies* d = tutorialDependencies())
        SetFirstChildActive(d->aroundAnimationPanel.get(), aroundGestureShown());
}

void TutorialGameUIManager::UpdateZoomAnimationShown() {
    TutorialGameUIView::UpdateZoomAnimationShown();
    if (const TutorialGameUIDependencies* d = tutorialDependencies())
        SetFirstChildActive(d->zoomAnimationPanel.get(), zoomGestureShown());
}

void TutorialGameUIManager::ToggleAnimationPanelsRoot() {
    TutorialGameUIView::ToggleAnimationPanelsRoot();
    if (const TutorialGameUIDependencies* d = tutorialDependencies()) Show(d->animationPanelsRoot.get(), rootShown());
}

void TutorialGameUIManager::SetFirstChildActive(GameObject* panel, bool active) {
    // The count is checked because an empty panel has no child 0 to fetch.
    if (panel && panel->childCount() > 0) panel->GetChild(0)->SetActive(active);
}

void TutorialGameUIManager::ShowTargets(TutorialPanel panel) {
    const TutorialGameUIDependencies* d = tutorialDependencies();
    if (!d || !_tutorialGame) return;
    switch (panel) {
        case TutorialPanel::SetPower: {
            const float power = _tutorialGame->targetPower();
            // The fractions run from the bottom left, so power 0.7 gives (0.5, 0.3): centred
            // across and 30% up, with full power at the bottom edge. SetAlong only stores them;
            // the mark moves at its next Place.
            if (WidgetFollower* mark = d->powerMark.get()) mark->SetAlong({0.5f, 1.0f - power});
            Say(d->powerMarkText, std::to_string(static_cast<int>(std::lround(power * 100.0f))) + "%");
            // A target power of zero hides the mark. The reference is tested before it is
            // followed, since Show can only skip a null object once it has one to look at.
            Show(d->powerMark.get() ? d->powerMark->gameObject() : nullptr, power > 0.0f);
            break;
        }
        case TutorialPanel::OffsetToTargetPoint: {
            const glm::vec2 target = GameCore::Physics::ClampTipOffset(_tutorialGame->targetOffsetPoint());
            // Maps tip offsets of -1..1 to fractions of 0..1: a clamped target of (0, -0.6) lands
            // at (0.5, 0.2), below the ball's centre.
            if (WidgetFollower* mark = d->offsetMark.get()) mark->SetAlong(glm::vec2(0.5f) + target * 0.5f);
            // Straight down for a draw, down and aside for a side spin.
            const bool aside = std::fabs(target.x) > 0.05f;
            Show(d->offsetHandDown.get(), !aside);
            Show(d->offsetHandDownLeft.get(), aside);
            break;
        }
        case TutorialPanel::TiltToTargetAngle: {
            // One rounded string feeds both texts, so they cannot disagree: 12.6 reads as 13 in
            // each.
            const std::string degrees = std::to_string(static_cast<int>(std::lround(_tutorialGame->targetTiltAngle())));
            Say(d->tiltTargetText, degrees + "°");
            Say(d->tiltToTargetText, "Drag up to raise the cue to " + degrees + "°");
            break;
        }
        case TutorialPanel::OffsetConfirm: {
            // Read once, as the panel opens; buttons that appear or go later change nothing until
            // the panel is activated again.
            const bool buttons = ConfirmButtonsShown(_root.get(), "OffsetStatePanel");
            Show(d->offsetConfirmHand.get(), buttons);
            Say(d->offsetConfirmText, buttons ? "Spot on! Tap Done to keep this spin" : "Spot on! Let go of X to keep it");
            break;
        }
        case TutorialPanel::TiltConfirm: {
            const bool buttons = ConfirmButtonsShown(_root.get(), "TiltStatePanel");
            Show(d->tiltConfirmHand.get(), buttons);
            Say(d->tiltConfirmText, buttons ? "That's it! Tap Done to keep the angle" : "That's it! Let go of Z to keep it");
            break;
        }
        default: break;
    }
}

void TutorialGameUIManager::LateUpdate() {
    // One instruction at a time: the notice band shows only while no panel does.
    Engine::Text* notice = _notice.get();
    GameObject* band = notice ? notice->gameObject()->parent() : nullptr;
    const TutorialGameUIDependencies* d = tutorialDependencies();
    if (!band || !d) return;
    bool speaking = false;
    // activeInHierarchy matters here: a panel switched on under the hidden root is not visible, so
    // it does not hold back the notice.
    for (int i = 0; i < TUTORIAL_PANEL_COUNT && !speaking; ++i) {
        GameObject* panel = d->panel(static_cast<TutorialPanel>(i));
        speaking = panel && panel->activeInHierarchy();
    }
    const bool show = !notice->text().empty() && !speaking;
    // Runs every frame, so the band is switched only when its state differs.
    if (band->activeSelf() != show) band->SetActive(show);
}

}  // namespace Korvu::Game::UI
