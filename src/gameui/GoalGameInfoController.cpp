/*
 * Turns the two quest counts into label text and reads the same labels back; when a label
 * reference yields null, the setters do nothing and the readers return the shared empty string.
 */
#include "gameui/GoalGameInfoController.h"

#include <string>

namespace Korvu::Game::UI {

namespace {

// Needs static lifetime, because TextOf returns a reference to it when there is no label.
const std::string kNoText;

const std::string& TextOf(const Engine::ObjectRef<Engine::Text>& ref) {
    const Engine::Text* t = ref.get();
    return t ? t->text() : kNoText;
}

}  // namespace

void GoalGameInfoController::Setup(Engine::Text* livesCount, Engine::Text* ballsLeft) {
    _livesCount = livesCount;
    _ballsLeft = ballsLeft;
}

void GoalGameInfoController::SetLivesCount(int count) {
    if (Engine::Text* t = _livesCount.get()) t->setText(std::to_string(count));
}

void GoalGameInfoController::SetBallsLeft(int count, int total) {
    if (Engine::Text* t = _ballsLeft.get()) t->setText(std::to_string(count) + "/" + std::to_string(total));
}

const std::string& GoalGameInfoController::livesText() const { return TextOf(_livesCount); }
const std::string& GoalGameInfoController::ballsText() const { return TextOf(_ballsLeft); }

}  // namespace Korvu::Game::UI
