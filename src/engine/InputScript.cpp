/*
 * Turns JSON text into typed steps with absolute frame numbers, or into a single error message.
 * LoadInputScript reads the file under a size cap and hands its text to ParseInputScript, which
 * walks the array in order and gives ParseStep the previous step's frame, so that relative waits
 * become frame numbers. The helpers report a bad field by throwing StepError; the loop in
 * ParseInputScript catches it, adds the source and the step index, and stops there. A result
 * therefore holds either the whole script or an error, not the steps read before a failure.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/InputFile.h"

namespace Korvu::Engine {

namespace {

using json = nlohmann::json;

// One row ties an enum value to its JSON name and to the fields it accepts. The views point at
// string literals, so they stay valid for the whole run.
struct ActionInfo {
    ScriptAction action;
    std::string_view name;
    std::set<std::string_view> fields;  // besides the timing fields and "action"
};

// Built on the first call and shared by ParseStep and ScriptActionName. A new action needs a row
// here as well as a case in ParseStep: without the row its name is refused as unknown and
// ScriptActionName gives "?".
const std::vector<ActionInfo>& Actions() {
    static const std::vector<ActionInfo> kActions = {
        {ScriptAction::TouchDown, "touchDown", {"finger", "pos", "norm"}},
        {ScriptAction::TouchMove, "touchMove", {"finger", "pos", "norm"}},
        {ScriptAction::TouchUp, "touchUp", {"finger", "pos", "norm"}},
        {ScriptAction::MouseMove, "mouseMove", {"pos", "norm"}},
        {ScriptAction::MouseDown, "mouseDown", {"button", "pos", "norm"}},
        {ScriptAction::MouseUp, "mouseUp", {"button", "pos", "norm"}},
        {ScriptAction::Scroll, "scroll", {"delta"}},
        {ScriptAction::KeyDown, "keyDown", {"key"}},
        {ScriptAction::KeyUp, "keyUp", {"key"}},
        {ScriptAction::PressButton, "pressButton", {"path", "via"}},
        {ScriptAction::PointerDown, "pointerDown", {"object", "via"}},
        {ScriptAction::PointerUp, "pointerUp", {"object", "via"}},
        {ScriptAction::Click, "click", {"object", "via"}},
        {ScriptAction::Screenshot, "screenshot", {"file"}},
        {ScriptAction::Quit, "quit", {}},
    };
    return kActions;
}

// Thrown inside the parser only, caught at its boundary.
struct StepError {
    std::string message;
};

// Both bounds are inclusive. An absent field gives the fallback without a range check; a present
// one must be written as an integer, so 2.0 is refused.
int ReadInt(const json& step, const char* field, int lo, int hi, int fallback) {
    if (!step.contains(field)) return fallback;
    const json& v = step[field];
    if (!v.is_number_integer()) throw StepError{fmt::format("\"{}\" must be an integer", field)};
    // Read wide and narrowed only after the range check: 4294967297 cut down to 32 bits first
    // would pass as 1.
    long long n = v.get<long long>();
    if (n < lo || n > hi) throw StepError{fmt::format("\"{}\" must be within {}..{}, got {}", field, lo, hi, n)};
    return static_cast<int>(n);
}

// The caller checks that the field exists, because operator[] on a const json must not be given a
// missing key. The reference points into the parsed document, so a caller that keeps the text has
// to copy it.
const std::string& ReadString(const json& step, const char* field) {
    const json& v = step[field];
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        throw StepError{fmt::format("\"{}\" must be a non-empty string", field)};
    return v.get_ref<const std::string&>();
}

// With `required` false and neither field given, out.position stays empty, which the player reads
// as "no position". With `required` true a normal return means the position is set, and the player
// dereferences it on that promise.
void ReadPosition(const json& step, ScriptStep& out, bool required) {
    bool hasPos = step.contains("pos"), hasNorm = step.contains("norm");
    if (hasPos && hasNorm) throw StepError{"give \"pos\" or \"norm\", not both"};
    if (!hasPos && !hasNorm) {
        if (required) throw StepError{"missing \"pos\" (pixels) or \"norm\" (0..1 of the screen)"};
        return;
    }
    const char* field = hasPos ? "pos" : "norm";
    const json& v = step[field];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw StepError{fmt::format("\"{}\" must be an array of two numbers", field)};
    glm::vec2 p(v[0].get<float>(), v[1].get<float>());
    // A number such as 1e39 fits the double that JSON is read into but becomes infinite as a
    // float.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw StepError{fmt::format("\"{}\" must be two numbers a float holds", field)};
    // Both ends count as inside, so [0, 1] is accepted. Pixel positions get no range check here,
    // since the screen size is not known while parsing.
    if (hasNorm && (p.x < 0.0f || p.x > 1.0f || p.y < 0.0f || p.y > 1.0f))
        throw StepError{fmt::format("\"norm\" must lie within 0..1, got [{}, {}]", p.x, p.y)};
    out.position = p;
    out.normalized = hasNorm;
}

// The action is resolved first, because its row decides which other fields may appear; then the
// timing, then the action's own fields. previousFrame is 0 for the first step.
ScriptStep ParseStep(const json& step, int index, int previousFrame) {
    ScriptStep out;
    out.index = index;
    if (!step.is_object()) throw StepError{"a step must be an object"};
    if (!step.contains("action") || !step["action"].is_string()) throw StepError{"missing \"action\""};
    const std::string& name = step["action"].get_ref<const std::string&>();
    const ActionInfo* info = nullptr;
    for (const auto& a : Actions()) {
        if (a.name == name) info = &a;
    }
    if (!info) throw StepError{fmt::format("unknown action \"{}\"", name)};
    out.action = info->action;

    // Refusing unknown keys catches a misspelt optional field: "buton": 1 would otherwise be
    // ignored and the step would press button 0.
    for (const auto& [key, value] : step.items()) {
        (void)value;
        if (key == "action" || key == "frame" || key == "after") continue;
        if (!info->fields.contains(key)) throw StepError{fmt::format("unexpected field \"{}\"", key)};
    }

    bool hasFrame = step.contains("frame"), hasAfter = step.contains("after");
    // The two flags are equal both when the step has neither field and when it has both, so one
    // test refuses either case.
    if (hasFrame == hasAfter) throw StepError{"give exactly one of \"frame\" and \"after\""};
    if (hasFrame) {
        out.frame = ReadInt(step, "frame", 1, 100000000, 0);
        // An equal frame passes, which is how several steps share one.
        if (out.frame < previousFrame)
            throw StepError{fmt::format("frame {} is before the previous step's frame {}", out.frame, previousFrame)};
    } else {
        // Frames add up in a wider type: many long waits must not wrap round to the past.
        const long long frame = static_cast<long long>(previousFrame) + ReadInt(step, "after", 0, 100000000, 0);
        // For example, "after": 20 following frame 99999990 gives 100000010 and is refused.
        if (frame > 100000000)
            throw StepError{"\"after\" takes the script past frame 100000000"};
        // Only a first step with "after": 0 computes frame 0; it is raised to 1, the first frame
        // that runs.
        out.frame = std::max(1, static_cast<int>(frame));
    }

    switch (out.action) {
        case ScriptAction::TouchDown:
        case ScriptAction::TouchMove:
        case ScriptAction::TouchUp:
            out.finger = ReadInt(step, "finger", 0, 9, 0);
            // Only touchUp may leave the position out; the player then looks up where the finger
            // is.
            ReadPosition(step, out, out.action != ScriptAction::TouchUp);
            break;
        case ScriptAction::MouseMove:
            ReadPosition(step, out, true);
            break;
        case ScriptAction::MouseDown:
        case ScriptAction::MouseUp:
            // ReadInt's upper bound is inclusive, hence the minus one.
            out.button = ReadInt(step, "button", 0, kMouseButtonCount - 1, 0);
            ReadPosition(step, out, false);
            break;
        case ScriptAction::Scroll:
            if (!step.contains("delta") || !step["delta"].is_number()) throw StepError{"missing number \"delta\""};
            out.scroll = step["delta"].get<float>();
            if (!std::isfinite(out.scroll)) throw StepError{"\"delta\" must be a number a float holds"};
            break;
        case ScriptAction::KeyDown:
        case ScriptAction::KeyUp: {
            if (!step.contains("key")) throw StepError{"missing \"key\""};
            const std::string& k = ReadString(step, "key");
            auto key = KeyFromName(k);
            if (!key) throw StepError{fmt::format("unknown key \"{}\"", k)};
            out.key = *key;
            break;
        }
        case ScriptAction::PressButton:
        case ScriptAction::PointerDown:
        case ScriptAction::PointerUp:
        case ScriptAction::Click: {
            const char* field = out.action == ScriptAction::PressButton ? "path" : "object";
            if (!step.contains(field)) throw StepError{fmt::format("missing \"{}\"", field)};
            out.target = ReadString(step, field);
            // Without "via" the step keeps ScriptPointer::Auto, and the player chooses by platform
            // when the step runs.
            if (step.contains("via")) {
                const std::string& via = ReadString(step, "via");
                if (via == "mouse") out.via = ScriptPointer::Mouse;
                else if (via == "touch") out.via = ScriptPointer::Touch;
                else throw StepError{fmt::format("\"via\" must be \"mouse\" or \"touch\", got \"{}\"", via)};
            }
            break;
        }
        case ScriptAction::Screenshot:
            // Without "file" the target stays empty, and the player passes that empty name on to
            // its handler.
            if (step.contains("file")) out.target = ReadString(step, "file");
            break;
        case ScriptAction::Quit:
            break;
    }
    return out;
}

}  // namespace

std::string_view ScriptActionName(ScriptAction action) {
    for (const auto& a : Actions()) {
        if (a.action == action) return a.name;
    }
    return "?";
}

// A normalized position is scaled on each call, so it follows the screen size passed in: [0.5,
// 0.25] on 1280 x 720 gives (640, 180). A pixel position is returned unchanged.
std::optional<glm::vec2> ScriptStep::PixelPosition(int screenWidth, int screenHeight) const {
    if (!position) return std::nullopt;
    if (!normalized) return position;
    return glm::vec2(position->x * static_cast<float>(screenWidth), position->y * static_cast<float>(screenHeight));
}

InputScriptResult ParseInputScript(std::string_view jsonText, std::string_view sourceName) {
    InputScriptResult result;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw.
    json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) {
        result.error = fmt::format("{}: not valid JSON", sourceName);
        return result;
    }
    // Points into doc, either at the document itself or at its "steps" member, so doc has to
    // outlive the loop below. A document that is neither object nor array falls through to the
    // array check.
    const json* steps = &doc;
    if (doc.is_object()) {
        if (!doc.contains("steps")) {
            result.error = fmt::format("{}: missing \"steps\"", sourceName);
            return result;
        }
        steps = &doc["steps"];
    }
    if (!steps->is_array()) {
        result.error = fmt::format("{}: \"steps\" must be an array", sourceName);
        return result;
    }
    InputScript script;
    script.source = std::string(sourceName);
    int previousFrame = 0;
    for (size_t i = 0; i < steps->size(); ++i) {
        const json& step = (*steps)[i];
        try {
            script.steps.push_back(ParseStep(step, static_cast<int>(i), previousFrame));
            // The next step's "after" counts from here: frame 30 followed by "after" 1 and "after"
            // 5 gives 30, 31, 36.
            previousFrame = script.steps.back().frame;
        } catch (const StepError& e) {
            std::string action;
            // The failure may be that the step is no object or has no action, so both are tested
            // again before the name is added to the message.
            if (step.is_object() && step.contains("action") && step["action"].is_string())
                action = fmt::format(" (\"{}\")", step["action"].get<std::string>());
            result.error = fmt::format("{}: step {}{}: {}", sourceName, i, action, e.message);
            return result;
        } catch (const std::exception& e) {  // a json type error the checks above did not foresee
            result.error = fmt::format("{}: step {}: {}", sourceName, i, e.what());
            return result;
        }
    }
    // An empty array gets here too and gives a valid script without steps.
    result.script = std::move(script);
    return result;
}

InputScriptResult LoadInputScript(const std::string& filePath) {
    InputFileResult file = ReadInputFile(filePath, MAX_TEXT_FILE_BYTES);
    if (!file.bytes) {
        InputScriptResult r;
        r.error = file.missing ? fmt::format("{}: cannot open the input script", filePath)
                               : fmt::format("{}: the input script {}", filePath, file.problem);
        return r;
    }
    return ParseInputScript(*file.bytes, filePath);
}

}  // namespace Korvu::Engine
