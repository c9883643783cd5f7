/*
 * Puts the on-screen controls over a shot replay: title, table facts, a status line and buttons
 * for speed, camera, playing again and closing. Attach stores the replay, shot and balls and
 * starts the first play. The buttons change the replay itself, and Refresh then reads its state
 * back into the labels, on each update as well as after a click. The replay is therefore the one
 * place where speed and camera mode are kept.
 */
#include "scenes/ReplayControls.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "replay/MissNotice.h"
#include "replay/ShotReplay.h"
#include "ui/controls/UILook.h"

namespace Korvu::Replay {

namespace Look = UIControllers::Look;
using Engine::GameObject;

namespace {

const char* SpeedName(ShotReplay::Speed speed) {
    switch (speed) {
        case ShotReplay::Speed::NORMAL: return "normal";
        case ShotReplay::Speed::HALF: return "half";
        case ShotReplay::Speed::QUARTER: return "quarter";
    }
    return "normal";
}

// A missing button, label child or text component is passed over quietly.
void SetLabel(Engine::Button* button, const std::string& text) {
    if (!button) return;
    if (GameObject* label = button->gameObject()->FindChild("Label"))
        if (auto* t = label->GetComponent<Engine::Text>()) t->setText(text);
}

}  // namespace

// Built on first use: a scene builder's objects wake only after the builder returns.
void ReplayControls::Build() {
    // Awake, Attach and ShowProblem all call this and any of them may come first; without the
    // check a later call would make a second canvas.
    if (_canvas) return;
    _canvas = GameObject::Create(CANVAS, gameObject());
    _canvas->AddComponent<Engine::Canvas>()->setSortOrder(SORT_ORDER);
    GameObject* top = Look::Widget("Top", _canvas, {0.5f, 1.0f}, {0.0f, -80.0f}, {1500.0f, 140.0f});
    Look::Fill(top, Look::kBlur, Look::kRounded);
    _title = Look::Label(Look::Widget("Title", top, {0.5f, 1.0f}, {0.0f, -34.0f}, {1400.0f, 56.0f}), "Shot replay", 40.0f,
                         true, Look::kGold);
    _info = Look::Label(Look::Widget("Info", top, {0.5f, 0.5f}, {0.0f, -4.0f}, {1400.0f, 40.0f}), "", 28.0f);
    _status = Look::Label(Look::Widget("Status", top, {0.5f, 0.0f}, {0.0f, 30.0f}, {1400.0f, 44.0f}), "", 30.0f, true);

    const float y = 70.0f;
    // Four buttons 340 wide with middles 370 apart leave gaps of 30, evenly placed about the
    // screen's centre line: -555, -185, 185, 555.
    _speed = Look::LabelButton("Speed", _canvas, {0.5f, 0.0f}, {-555.0f, y}, {340.0f, 110.0f}, "Speed: normal",
                               Look::kFelt);
    _camera = Look::LabelButton("Camera", _canvas, {0.5f, 0.0f}, {-185.0f, y}, {340.0f, 110.0f}, "Camera: follow",
                                Look::kFelt);
    _again = Look::LabelButton("Again", _canvas, {0.5f, 0.0f}, {185.0f, y}, {340.0f, 110.0f}, "Again");
    auto* close = Look::LabelButton("Close", _canvas, {0.5f, 0.0f}, {555.0f, y}, {340.0f, 110.0f}, "Close",
                                    Look::kWalnutDeep);
    _speed->onClick.Add([this] { NextSpeed(); });
    _camera->onClick.Add([this] { ToggleCamera(); });
    _again->onClick.Add([this] { Again(); });
    close->onClick.Add([this] { Close(); });
}

void ReplayControls::Awake() { Build(); }

void ReplayControls::Attach(ShotReplay& replay, const ShotRecord& shot, std::vector<GameCore::Balls::BallBase*> balls,
                            std::string title) {
    Build();
    // Only the address is kept, so the replay must outlive these controls or at least their last
    // update.
    _replay = &replay;
    _shot = shot;
    _balls = std::move(balls);
    _title->setText("Shot replay \u2014 " + title);
    std::string info = shot.tableSize != 0 ? "12-foot table" : "10-foot table";
    if (shot.questTable) info += ", quest jaws";
    if (!shot.mode.empty()) info += ", played in " + shot.mode;
    _info->setText(info);
    Again();
}

void ReplayControls::ShowProblem(const std::string& text) {
    Build();
    _info->setText(text);
    // Close is left out, so the user can still leave.
    for (Engine::Button* b : {_speed, _camera, _again}) b->setInteractable(false);
}

void ReplayControls::NextSpeed() {
    if (!_replay) return;
    // Goes round normal, half, quarter and back to normal.
    const ShotReplay::Speed next = _replay->speed() == ShotReplay::Speed::NORMAL ? ShotReplay::Speed::HALF
                                   : _replay->speed() == ShotReplay::Speed::HALF ? ShotReplay::Speed::QUARTER
                                                                                 : ShotReplay::Speed::NORMAL;
    _replay->SetSpeed(next);
    Refresh();
}

void ReplayControls::ToggleCamera() {
    if (!_replay) return;
    _replay->SetCameraMode(_replay->cameraMode() == ShotReplay::CameraMode::TOP ? ShotReplay::CameraMode::FOLLOW_CUEBALL
                                                                                : ShotReplay::CameraMode::TOP);
    Refresh();
}

void ReplayControls::Again() {
    if (!_replay) return;
    // Forgets the last play's analysis, so that it is made afresh when the balls next come to
    // rest.
    _notice.clear();
    // Passing the current speed and camera mode back in keeps the viewer's choices across a
    // restart.
    if (!_replay->Play(_shot, _balls, _replay->speed(), _replay->cameraMode())) {
        ShowProblem("This shot cannot be played: its table is missing");
        return;
    }
    Refresh();
}

void ReplayControls::Close() { Engine::Application::Quit(); }

// Needs the status label, so Build must have run before this is called.
const std::string& ReplayControls::status() const { return _status->text(); }

void ReplayControls::Update() { Refresh(); }

void ReplayControls::Refresh() {
    if (!_replay) return;
    SetLabel(_speed, std::string("Speed: ") + SpeedName(_replay->speed()));
    SetLabel(_camera, _replay->cameraMode() == ShotReplay::CameraMode::TOP ? "Camera: top" : "Camera: follow");
    const ShotTable* table = _replay->table();
    if (!table) return;
    char seconds[32];
    // The table runs 300 steps to the second: 450 steps show as "1.5 s". This is table time, so
    // slow playback does not stretch it.
    std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(table->steps()) / 300.0);
    if (!table->rested()) {
        _status->setText(table->steps() == 0 ? std::string("The table before the strike")
                                             : std::string("Playing at ") + SpeedName(_replay->speed()) + " speed, " + seconds);
        return;
    }
    // The analysis runs once per play, though this is reached on each update after the rest. Empty
    // means not yet analysed; "-" means analysed with nothing to tell, which keeps it from running
    // again.
    if (_notice.empty()) {
        const auto notice = AnalyseMiss(table->paths(), table->Layout(), FindPocketMouths(table->table()));
        _notice = notice ? NoticeText(*notice) : "-";
    }
    std::string text = std::string("At rest after ") + seconds;
    // A shot without a recorded end gets no verdict. With one, an empty list of differences counts
    // as a match, giving for 1260 steps "At rest after 4.2 s, as recorded".
    if (_shot.end) text += EndDifferences(table->Layout(), *_shot.end).empty() ? ", as recorded" : ", not as recorded";
    if (_notice != "-") text += " \u2014 " + _notice;
    _status->setText(text);
}

}  // namespace Korvu::Replay
