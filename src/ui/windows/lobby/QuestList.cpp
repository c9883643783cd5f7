/*
 * Builds and runs the row of level buttons for one quest difficulty, from stored progress to the
 * launch of a level. QuestListController creates the buttons under its content object, spaced
 * evenly, and listens to their Pressed events. LevelRowScroller moves a content object sideways
 * and hides the buttons outside the visible slots, using the same spacing constants, so the two
 * must agree on the layout. The buttons in turn ask the scroller above them whether a drag is
 * under way before they accept a press.
 */
#include "ui/windows/lobby/QuestList.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Canvas.h"
#include "shell/PlayerProgress.h"
#include "ui/controls/Controls.h"
#include "ui/controls/FPSController.h"
#include "ui/controls/UISounds.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/lobby/LobbyWindows.h"

namespace Korvu::UIControllers::WindowsControllers {

using namespace Korvu::Engine;
using Player::PlayerProgress;

// --- Level button ---

void LevelButtonsController::Init(int index, int state, int stars) {
    // Plain assignment, unlike the maximum taken in UpdateState, so a fresh Init can also lower
    // the star count.
    _index = index;
    _currentState = state;
    _starsCount = stars;
    ShowFace(state);
    if (Text* text = _indexText.get()) text->setText(std::to_string(index + 1));
    UpdateState(state, stars);
    // The click is subscribed on the first Init alone; a second subscription would raise Pressed
    // twice per click. The token is kept for OnDestroy.
    if (Button* b = GetComponent<Button>(); b && !_button) {
        _button = b;
        _clickToken = b->onClick.Add([this] { OnPressed(); });
    }
}

void LevelButtonsController::UpdateState(int state, int stars) {
    _currentState = state;
    _starsCount = std::max(_starsCount, stars);
    ShowFace(state);
    if (GameObject* holder = _stars.get()) {
        holder->SetActive(state == OPEN);
        // Stars light from the first child on: with a count of 2, children 0 and 1 are on and
        // child 2 is off.
        for (int i = 0; i < holder->childCount(); ++i)
            if (auto* star = holder->GetChild(i)->GetComponent<Controllers::ToggleSpriteController>())
                star->SetIsOn(i < _starsCount);
    }
    if (GameObject* lock = _lock.get()) lock->SetActive(state == LOCKED);
}

// The state stays OPEN and just the face becomes CURRENT, so the lock is hidden and the star
// holder shown. Passing 0 stars keeps those already earned, since UpdateState takes the maximum.
// ShowFace has to come second, or UpdateState would put the open face back.
void LevelButtonsController::MarkAsCurrent() {
    UpdateState(OPEN, 0);
    ShowFace(CURRENT);
}

void LevelButtonsController::OnPressed() {
    // The finger that dragged the row was not choosing a level.
    if (const auto* row = gameObject()->GetComponentInParent<LevelRowScroller>(); row && row->dragging()) return;
    UISounds::Play(UISound::PlayButton);
    // A locked level still gives the sound but raises nothing.
    if (_currentState != LOCKED && !Pressed.empty()) Pressed.Invoke(_index);
}

void LevelButtonsController::ShowFace(int face) {
    Control* image = _image.get();
    if (!image) return;
    // Clamping keeps an unexpected state inside the three faces: 5 would show the current face, -1
    // the locked one.
    const Face& f = _sprites[static_cast<size_t>(std::clamp(face, LOCKED, CURRENT))];
    image->setSprite(f.sprite);
    image->setColor(f.colour);
}

void LevelButtonsController::OnDestroy() {
    if (Button* b = _button.get()) b->onClick.Remove(_clickToken);
}

// --- Level list ---

void QuestListController::Init(int difficulty, int count) {
    _currentDifficulty = difficulty;
    // Buttons of an earlier Init go first, so the list can be rebuilt for another difficulty or
    // count.
    for (auto& ref : _levelButtons)
        if (LevelButtonsController* b = ref.get()) GameObject::Destroy(b->gameObject());
    _levelButtons.clear();
    GameObject* content = _content.get();
    if (!content) return;

    const std::vector<PlayerProgress::LevelData> levels = PlayerProgress::GetLevelsData(difficulty);
    for (int i = 0; i < count; ++i) {
        GameObject* obj = Templates::Instantiate(_levelButtonTemplate, content);
        auto* button = obj ? obj->GetComponent<LevelButtonsController>() : nullptr;
        // Stopping here, rather than skipping one entry, keeps a button's place in _levelButtons
        // equal to its level index, which the lookup of the current level relies on.
        if (!button) break;
        obj->transform().setLocalPosition({BUTTON_SPACING * static_cast<float>(i), 0.0f, 0.0f});
        // Levels beyond the stored progress get a default LevelData.
        const PlayerProgress::LevelData entry = i < static_cast<int>(levels.size()) ? levels[i] : PlayerProgress::LevelData{};
        button->Init(i, entry.state, entry.stars);
        _levelButtons.push_back(button);
        button->Pressed.Add(this, &QuestListController::LevelButtonPressed);
    }

    // A progress file written for more levels than this build has may name a current level past
    // the last one: the row then ends on the last.
    const int current = PlayerProgress::GetCurrentLevel(difficulty);
    if (current >= 0 && current < static_cast<int>(_levelButtons.size())) _levelButtons[current]->MarkAsCurrent();
    const int shown = std::min(current, static_cast<int>(_levelButtons.size()) - 1);
    // For level 5 the row moves to 690 - 345 * 5 = -1035, which puts that button, at 1725 within
    // the row, on 690, the third slot. Levels 0 to 2 are in view without moving the row.
    if (shown > 2) content->transform().setLocalPosition({CURRENT_SLOT - BUTTON_SPACING * static_cast<float>(shown), 0.0f, 0.0f});
}

void QuestListController::LevelButtonPressed(int level) {
    Managers::WindowManager::CloseAllWindows();
    LaunchQuestLevel(_currentDifficulty, level);
}

// --- Play button ---

void PlayButtonController::SetImage(int index) {
    // Everything is switched off first, so an index without a picture leaves none showing.
    for (auto& ref : images)
        if (GameObject* image = ref.get()) image->SetActive(false);
    if (index >= 0 && index < static_cast<int>(images.size()))
        if (GameObject* image = images[static_cast<size_t>(index)].get()) image->SetActive(true);
}

// --- Row scrolling ---

float LevelRowScroller::UnitsPerPixel() const {
    GameObject* content = _content.get();
    auto* rt = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!rt) return 1.0f;
    // The ratio turns a finger movement in screen pixels into row units: a rect 1000 units wide
    // covering 500 pixels gives 2 units per pixel. A missing or zero-width rect falls back to 1.
    const Rect local = rt->rect();
    const Rect screen = rt->screenRect();
    return screen.width > 0.0f ? local.width / screen.width : 1.0f;
}

float LevelRowScroller::MinimumX() const {
    GameObject* content = _content.get();
    const int count = content ? content->childCount() : 0;
    // Ten buttons give 690 - 345 * 9 = -2415. Three or fewer give 0, so the row has no travel, and
    // the lower clamp bound never rises above the upper one.
    return std::min(0.0f, QuestListController::CURRENT_SLOT - QuestListController::BUTTON_SPACING * static_cast<float>(count - 1));
}

void LevelRowScroller::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    // A settle still running would pull the row against the finger.
    _settle.Kill();
}

void LevelRowScroller::OnDrag(PointerEventData& data) {
    GameObject* content = _content.get();
    if (!content) return;
    Transform& t = content->transform();
    glm::vec3 p = t.localPosition();
    // A little give past either end.
    const float slack = QuestListController::BUTTON_SPACING * 0.5f;
    // With ten buttons the row can be dragged from -2587.5 to 172.5, half a slot beyond its
    // resting range of -2415 to 0.
    p.x = std::clamp(p.x + data.delta.x * UnitsPerPixel(), MinimumX() - slack, slack);
    t.setLocalPosition(p);
}

void LevelRowScroller::OnEndDrag(PointerEventData&) {
    _dragging = false;
    GameObject* content = _content.get();
    if (!content) return;
    Transform& t = content->transform();
    const float spacing = QuestListController::BUTTON_SPACING;
    // A row let go at -800 is 2.32 slots along and settles at -690. The clamp that follows brings
    // a row released in the slack back to its end position.
    const float slot = std::round(t.localPosition().x / spacing) * spacing;
    _settle = Tweens::LocalMoveXTo(t, std::clamp(slot, MinimumX(), 0.0f), 0.25f);
    Controllers::FPSController::SetActionFps(_settle);
}

// Visibility is recomputed every frame from the row's position, so it follows both drag and
// settle. This also means an active flag set on a row button elsewhere is overridden here.
void LevelRowScroller::LateUpdate() {
    GameObject* content = _content.get();
    if (!content) return;
    // Slot centres run from 0 to (visibleSlots - 1) * spacing in the row's parent.
    const float spacing = QuestListController::BUTTON_SPACING;
    // With five slots the limits are -103.5 and 1483.5, so a button disappears once its centre is
    // 0.3 of a slot beyond the outer slot centres at 0 and 1380.
    const float left = -spacing * 0.3f, right = spacing * (static_cast<float>(visibleSlots) - 0.7f);
    const float x0 = content->transform().localPosition().x;
    for (int i = 0; i < content->childCount(); ++i) {
        GameObject* button = content->GetChild(i);
        const float x = x0 + button->transform().localPosition().x;
        const bool inside = x >= left && x <= right;
        if (button->activeSelf() != inside) button->SetActive(inside);
    }
}

void LevelRowScroller::OnDestroy() { _settle.Kill(); }

}  // namespace Korvu::UIControllers::WindowsControllers
