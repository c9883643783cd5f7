#pragma once
// Scripted input: timed steps replayed frame by frame by the headless backend and by the game's
// `--script FILE`. Parsing only; InputScriptPlayer.h replays a parsed script.
//
// File format (JSON): an object with a "steps" array, or the array itself.
//
//   {
//     "steps": [
//       { "frame": 30, "action": "mouseMove", "pos": [640, 360] },
//       { "after": 1,  "action": "mouseDown", "button": 0 },
//       { "after": 5,  "action": "mouseUp" },
//       { "frame": 60, "action": "touchDown", "finger": 0, "norm": [0.5, 0.25] },
//       { "after": 1,  "action": "touchMove", "finger": 0, "norm": [0.6, 0.25] },
//       { "after": 1,  "action": "touchUp",   "finger": 0 },
//       { "after": 1,  "action": "scroll", "delta": -1 },
//       { "after": 1,  "action": "keyDown", "key": "LeftShift" },
//       { "after": 10, "action": "keyUp",   "key": "LeftShift" },
//       { "frame": 90, "action": "pressButton", "path": "Canvas/Panel/OkButton" },
//       { "after": 10, "action": "click", "object": "Balls/Ball3" },
//       { "after": 1,  "action": "pointerDown", "object": "Ball3", "via": "touch" },
//       { "after": 3,  "action": "pointerUp", "object": "Ball3" },
//       { "after": 1,  "action": "screenshot", "file": "after-click.png" },
//       { "after": 1,  "action": "quit" }
//     ]
//   }
//
// Timing: every step has exactly one of "frame" (absolute frame number, 1 = the first frame the
// engine runs) or "after" (frames after the previous step; the first step counts from frame 0).
// Frames never go backwards. Several steps may share a frame; they apply in file order before
// that frame's input update.
//
// Positions: "pos" is in pixels, origin bottom-left, y up; "norm" is a fraction 0..1 of the screen
// width and height (also bottom-left), resolved with the screen size of the frame it runs in.
//
// Actions and their fields (any other field is an error):
//   touchDown, touchMove  finger (0..9, default 0), pos | norm (required)
//   touchUp               finger, pos | norm (optional: lifts where the finger is)
//   mouseMove             pos | norm (required); the pointer moves and the mouse axes see it
//   mouseDown, mouseUp    button (0 left, 1 right, 2 middle; default 0), pos | norm (optional:
//                         the pointer jumps there without a movement)
//   scroll                delta (wheel notches, positive away from the user)
//   keyDown, keyUp        key (a Key name: "A".."Z", "Alpha0".."Alpha9", "Space", "Return",
//                         "Escape", "LeftShift", "UpArrow", "F1", ...)
//   pressButton           path (widget path under its canvas, "Canvas/Panel/OkButton"); presses
//                         at the widget's centre on this frame and releases on the next
//   pointerDown, pointerUp, click
//                         object (name, or path "Parent/Child", of a scene object); the pointer
//                         goes to the object's position projected by the main camera (or the
//                         event camera the game set, EventSystem.h); click is a
//                         down on this frame and an up on the next
//   screenshot            file (optional)
//   quit                  (no fields)
// pressButton, pointer* and click take "via": "mouse" | "touch" (default: touch on a mobile
// platform, else mouse) and use finger 0 or mouse button 0.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input.h"

namespace Korvu::Engine {

enum class ScriptAction {
    TouchDown, TouchMove, TouchUp,
    MouseMove, MouseDown, MouseUp, Scroll,
    KeyDown, KeyUp,
    PressButton, PointerDown, PointerUp, Click,
    Screenshot, Quit,
};
std::string_view ScriptActionName(ScriptAction action);

enum class ScriptPointer { Auto, Mouse, Touch };

struct ScriptStep {
    int index = 0;  // position in the file, 0-based (used in messages)
    int frame = 0;
    ScriptAction action = ScriptAction::Quit;
    int finger = 0;
    int button = 0;
    std::optional<glm::vec2> position;  // pixels, or a fraction of the screen when normalized
    bool normalized = false;
    float scroll = 0.0f;
    Key key = Key::None;
    std::string target;  // widget path, object name or screenshot file
    ScriptPointer via = ScriptPointer::Auto;

    // Pixels for this step's position with the given screen size (no position: nullopt).
    std::optional<glm::vec2> PixelPosition(int screenWidth, int screenHeight) const;
};

struct InputScript {
    std::string source;  // file name or label, for messages
    std::vector<ScriptStep> steps;
    int lastFrame() const { return steps.empty() ? 0 : steps.back().frame; }
};

struct InputScriptResult {
    std::optional<InputScript> script;
    std::string error;  // "<source>: step <i> (<action>): <what is wrong>"
    bool ok() const { return script.has_value(); }
};

// Never throws; a bad script gives an error naming the source, the step index and the problem.
InputScriptResult ParseInputScript(std::string_view jsonText, std::string_view sourceName);
InputScriptResult LoadInputScript(const std::string& filePath);

}  // namespace Korvu::Engine
