/*
 * Loads input scripts from a file or from text and hands them to a player, which is replaced as a
 * whole for each new script. Errors are both stored and logged.
 */
#include "engine/headless/HeadlessInput.h"

#include "engine/EventSystem.h"
#include "engine/Log.h"

namespace Korvu::Engine {

HeadlessInput::HeadlessInput() { EventSystem::Install(); }

bool HeadlessInput::LoadScript(const std::string& path) {
    InputScriptResult r = LoadInputScript(path);
    // A failed load returns before Play, so a script already playing carries on.
    if (!r.ok()) {
        m_error = r.error;
        Debug::LogError(m_error);
        return false;
    }
    m_error.clear();
    Play(std::move(*r.script));
    return true;
}

bool HeadlessInput::LoadScriptText(const std::string& json, const std::string& sourceName) {
    InputScriptResult r = ParseInputScript(json, sourceName);
    if (!r.ok()) {
        m_error = r.error;
        Debug::LogError(m_error);
        return false;
    }
    m_error.clear();
    Play(std::move(*r.script));
    return true;
}

void HeadlessInput::Play(InputScript script) {
    // The assignment destroys the previous player before the new one starts.
    m_player = std::make_unique<InputScriptPlayer>(std::move(script));
    m_player->Start();
}

void HeadlessInput::Stop() { m_player.reset(); }

void HeadlessInput::Submit(const InputEvent& event) { Input::Submit(event); }

}  // namespace Korvu::Engine
