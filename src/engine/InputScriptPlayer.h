#pragma once
// Replays an input script (InputScript.h) into the Input service, one frame at a time: the steps
// of frame N are submitted at the start of frame N's input update. Widget paths and object names
// are resolved when their step runs: a widget is pressed at the centre of its screen rect, an
// object at its position projected by the camera that picks
// scene objects (EventSystem::eventCamera(), the main camera unless the game set another). A step that cannot be resolved is skipped
// with an error line naming the script, the step and the reason.
#include <functional>
#include <string>
#include <vector>

#include "engine/InputScript.h"

namespace Korvu::Engine {

class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // Starts feeding frames (and installs the event system's frame hooks).
    void Start();
    void Stop();
    bool running() const { return m_feeder >= 0; }

    // Submits everything due up to `frame`; Start() calls it from the input update.
    void SubmitFrame(int frame);

    bool finished() const;  // every step and its follow-up events were submitted
    const InputScript& script() const { return m_script; }
    const std::vector<std::string>& errors() const { return m_errors; }

    // "screenshot" steps: (file, frame). Without a handler they are only recorded.
    std::function<void(const std::string& file, int frame)> onScreenshot;
    // "quit" steps; without a handler, Application::Quit().
    std::function<void()> onQuit;
    struct Screenshot {
        std::string file;
        int frame;
    };
    const std::vector<Screenshot>& screenshots() const { return m_screenshots; }

private:
    struct Pending {
        int frame;
        InputEvent event;
    };
    void Run(const ScriptStep& step, int frame);
    void Fail(const ScriptStep& step, const std::string& why);
    bool UseTouch(const ScriptStep& step) const;

    InputScript m_script;
    size_t m_next = 0;
    std::vector<Pending> m_pending;
    std::vector<std::string> m_errors;
    std::vector<Screenshot> m_screenshots;
    int m_feeder = -1;
};

}  // namespace Korvu::Engine
