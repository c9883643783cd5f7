#pragma once
// Scripted input for the headless backend: replays an input script into the Input service frame
// by frame and makes sure the input update and pointer events run in the frame loop.
#include <memory>
#include <string>

#include "engine/InputScriptPlayer.h"

namespace Korvu::Engine {

class HeadlessInput {
public:
    HeadlessInput();  // installs the event system's frame hooks

    // False with error() set when the file is missing or invalid.
    bool LoadScript(const std::string& path);
    bool LoadScriptText(const std::string& json, const std::string& sourceName);
    // Replays `script`, replacing any script already playing. Step frames are Time::frameCount()
    // values; steps already due run in the next input update.
    void Play(InputScript script);
    void Stop();

    // Events for the next frame, outside any script (tests).
    static void Submit(const InputEvent& event);

    const std::string& error() const { return m_error; }
    InputScriptPlayer* player() const { return m_player.get(); }
    bool finished() const { return !m_player || m_player->finished(); }

private:
    std::unique_ptr<InputScriptPlayer> m_player;
    std::string m_error;
};

}  // namespace Korvu::Engine
