/*
 * Turns shot records into JSON text and back, and reads and writes that text as files. On the way
 * out, small builders make a JSON value for each part and ShotToJson joins them into a fixed
 * layout. On the way in, ReadShotFile limits the size, ShotFromJson parses the text, and a Reader
 * checks and copies field by field, keeping the message of the first failure. Check comes last,
 * because it compares parts of the record with each other. Builders and Reader must agree on key
 * names, element order and defaults, so a change on one side needs its match on the other.
 */
#include "replay/ShotFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"

namespace Korvu::Replay {

namespace {

using nlohmann::ordered_json;
using json = nlohmann::json;

// Largest magnitude of a stored number: mm, mm/s and rad/s all stay far below it.
constexpr double kLimit = 1.0e7;
// Largest step count that Frames accepts in a single [steps, frames] pair.
constexpr int kMaxStepsPerFrame = 100;
// Counted over all pairs together, since Frames expands them to one int per frame: [4, 10000000]
// is a few characters of text but ten million entries in memory.
constexpr long long kMaxFrames = 10'000'000;

// The shortest decimal that reads back as `f` through a double, else the double of `f` itself
// (always exact: every float is a double).
ordered_json Number(float f) {
    // The shortest form of a float, sign and exponent included, fits well within 32 characters.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    const double shortest = std::strtod(std::string(buf, res.ptr).c_str(), nullptr);
    // For 0.1f the text is "0.1", and the double 0.1 narrows back to the same float, so the file
    // shows 0.1 instead of 0.10000000149011612. The comparison repeats the narrowing done by
    // Reader::Float, which guards against the two roundings ending on a neighbouring float.
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

ordered_json Vec(const glm::vec3& v) { return ordered_json::array({Number(v.x), Number(v.y), Number(v.z)}); }
// The scalar part w goes first, the order in which Reader::Quat takes the four numbers back.
ordered_json Quat(const glm::quat& q) {
    return ordered_json::array({Number(q.w), Number(q.x), Number(q.y), Number(q.z)});
}

// The nested form used for "old" and "stored". Its four keys are the ones Reader::Motion allows,
// so a new key has to be added there too.
ordered_json MotionJson(const BallMotion& m) {
    ordered_json j;
    j["position"] = Vec(m.position);
    j["rotation"] = Quat(m.rotation);
    j["v"] = Vec(m.linVelocity);
    j["w"] = Vec(m.rotVelocity);
    return j;
}

// The current motion lies flat in the ball's own object, with x, y and z as separate keys, while
// the other two motions are nested. Each key written here must also be in the list in
// Reader::Ball, or the file would be refused on reading.
ordered_json BallJson(const ShotBall& b) {
    ordered_json j;
    j["index"] = b.index;
    j["state"] = PlaceName(b.state);
    j["x"] = Number(b.current.position.x);
    j["y"] = Number(b.current.position.y);
    j["z"] = Number(b.current.position.z);
    j["rotation"] = Quat(b.current.rotation);
    j["v"] = Vec(b.current.linVelocity);
    j["w"] = Vec(b.current.rotVelocity);
    j["cueball"] = b.cueball;
    j["classID"] = b.classID;
    j["zone"] = b.zone;
    j["label"] = b.label;
    j["active"] = b.active;
    j["movable"] = b.movable;
    j["inactiveTime"] = Number(b.inactiveTime);
    j["impulseDenominatorCounter"] = b.impulseDenominatorCounter;
    j["masseMode"] = b.masseMode;
    j["justHit"] = b.justHit;
    j["hitRestitutionCoef"] = Number(b.hitRestitutionCoef);
    j["lastCushion"] = b.lastCushion;
    // Left out when equal to the current motion, which is what Reader::Ball fills in for a missing
    // "old" or "stored". The two defaults must stay the same, or a round trip would change the
    // record.
    if (!(b.old == b.current)) j["old"] = MotionJson(b.old);
    if (!(b.stored == b.current)) j["stored"] = MotionJson(b.stored);
    return j;
}

// Writes all cue fields, including those Reader::Hit treats as optional, so a recorded shot does
// not depend on the defaults in force when it is read.
ordered_json HitJson(const GameCore::Cue::HitDesc& hit) {
    const auto& c = hit.cueState;
    ordered_json s;
    s["pan"] = Number(c.pan);
    s["tilt"] = Number(c.tilt);
    s["distance"] = Number(c.distance);
    s["offsetX"] = Number(c.offsetX);
    s["offsetY"] = Number(c.offsetY);
    s["chalk"] = Number(c.chalk);
    s["cuePositionX"] = Number(c.cuePositionX);
    s["cuePositionY"] = Number(c.cuePositionY);
    s["cuePositionZ"] = Number(c.cuePositionZ);
    s["cueDirectionX"] = Number(c.cueDirectionX);
    s["cueDirectionY"] = Number(c.cueDirectionY);
    s["cueDirectionZ"] = Number(c.cueDirectionZ);
    s["cueballID"] = c.cueballID;
    ordered_json j;
    j["cueball"] = hit.cueball;
    j["power"] = Number(hit.power);
    j["cueState"] = s;
    return j;
}

// [steps, frames] pairs.
ordered_json FramesJson(const std::vector<int>& steps) {
    // Run-length coding: the steps 4, 4, 5 become [[4,2],[5,1]]. Reader::Frames undoes it.
    ordered_json out = ordered_json::array();
    for (size_t i = 0; i < steps.size();) {
        size_t k = i;
        while (k < steps.size() && steps[k] == steps[i]) ++k;
        // The inner loop has moved k past at least the entry at i, so the count is 1 or more, as
        // Reader::Frames demands.
        out.push_back(ordered_json::array({steps[i], k - i}));
        i = k;
    }
    return out;
}

// One entry per line: a shot stays readable and diffable.
std::string Lines(const ordered_json& list, const char* indent) {
    // The closing bracket is indented by two spaces whatever `indent` is, to line up with the
    // top-level keys ShotToJson writes. An empty list becomes a plain "[]".
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) s += std::string(i ? "," : "") + "\n" + indent + list[i].dump();
    return s + (list.empty() ? "]" : std::string("\n  ]"));
}

// --- reading -------------------------------------------------------------------------------

class Reader {
public:
    // Message of the failed check. Callers stop at the first false, so a later check does not
    // overwrite it.
    std::string error;

    // Returns false in every case, so a check can record its message and give up in a single
    // return statement.
    bool Fail(const std::string& field, const std::string& problem) {
        error = field + " " + problem;
        return false;
    }

    // Refuses unknown keys, so that a misspelt optional field is reported instead of silently
    // leaving its default. It also makes sure the value is an object, and therefore runs before
    // the lookups by key.
    bool Keys(const json& obj, const std::string& field, std::initializer_list<const char*> allowed) {
        if (!obj.is_object()) return Fail(field, "must be an object");
        for (const auto& item : obj.items()) {
            bool known = false;
            for (const char* k : allowed) known = known || item.key() == k;
            // Inside a ball the message reads like "balls[3].vx is not a field of a shot file". At
            // the top level `field` is empty and the key stands alone in quotes.
            if (!known) return Fail(field.empty() ? "\"" + item.key() + "\"" : field + "." + item.key(), "is not a field of a shot file");
        }
        return true;
    }

    static std::string Join(const std::string& field, const char* key) { return field.empty() ? key : field + "." + key; }

    // Whole numbers pass too, so a hand-written 34 is as good as 34.0. The range is tested on the
    // double, before narrowing to float.
    bool Float(const json& v, const std::string& field, float& out) {
        if (!v.is_number()) return Fail(field, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kLimit) return Fail(field, "must be a finite number within 1e7");
        out = static_cast<float>(d);
        return true;
    }
    bool Float(const json& obj, const std::string& field, const char* key, float& out, bool required) {
        const auto it = obj.find(key);
        // A missing optional field counts as success and leaves `out` untouched, so whatever the
        // caller put there beforehand is the default. Int, Bool, Vec3 and Quat work the same way.
        if (it == obj.end()) return required ? Fail(Join(field, key), "is missing") : true;
        return Float(*it, Join(field, key), out);
    }

    // Both bounds are inclusive. A number written with a fraction, even 3.0, is not an integer to
    // the parser and is refused.
    bool Int(const json& obj, const std::string& field, const char* key, long long lo, long long hi, int& out,
             bool required) {
        const auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(Join(field, key), "is missing") : true;
        if (!it->is_number_integer()) return Fail(Join(field, key), "must be a whole number");
        const long long v = it->get<long long>();
        if (v < lo || v > hi)
            return Fail(Join(field, key), "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        // The bounds passed by the callers all fit an int, so a value between them does as well.
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const json& obj, const std::string& field, const char* key, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(Join(field, key), "must be true or false");
        out = it->get<bool>();
        return true;
    }

    // The length must match exactly. A failure can leave `out` partly filled, which is why Vec3
    // and Quat read into a local array and assign only when all the numbers were good.
    bool Floats(const json& v, const std::string& field, size_t n, float* out) {
        if (!v.is_array() || v.size() != n) return Fail(field, "must be a list of " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i)
            if (!Float(v[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }
    // Has no `required` switch. A caller that needs the field must test for it first, as Motion
    // does for the position.
    bool Vec3(const json& obj, const std::string& field, const char* key, glm::vec3& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        float f[3];
        if (!Floats(*it, Join(field, key), 3, f)) return false;
        out = glm::vec3(f[0], f[1], f[2]);
        return true;
    }
    bool Quat(const json& obj, const std::string& field, const char* key, glm::quat& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return true;
        float f[4];
        if (!Floats(*it, Join(field, key), 4, f)) return false;
        // The constructor takes w first, matching the order in the file. The numbers are not
        // normalised, since that could change the recorded bits.
        out = glm::quat(f[0], f[1], f[2], f[3]);
        return true;
    }

    // `m` arrives holding a copy of the ball's current motion, so a rotation, v or w left out here
    // means "as in the current motion", not zero.
    bool Motion(const json& obj, const std::string& field, BallMotion& m) {
        if (!Keys(obj, field, {"position", "rotation", "v", "w"})) return false;
        if (!obj.contains("position")) return Fail(field + ".position", "is missing");
        return Vec3(obj, field, "position", m.position) && Quat(obj, field, "rotation", m.rotation) &&
               Vec3(obj, field, "v", m.linVelocity) && Vec3(obj, field, "w", m.rotVelocity);
    }

    // Only index, x and z are required; for the rest an absent key keeps the value already in `b`.
    // The order matters towards the end, where "old" and "stored" start from the finished current
    // motion.
    bool Ball(const json& j, const std::string& field, ShotBall& b) {
        if (!Keys(j, field,
                  {"index", "state", "x", "y", "z", "rotation", "v", "w", "cueball", "classID", "zone", "label",
                   "active", "movable", "inactiveTime", "impulseDenominatorCounter", "masseMode", "justHit",
                   "hitRestitutionCoef", "lastCushion", "old", "stored"}))
            return false;
        if (!Int(j, field, "index", 0, MAX_SHOT_BALLS - 1, b.index, true)) return false;
        if (const auto it = j.find("state"); it != j.end()) {
            // The type is tested before get, which throws on a mismatch. ShotFromJson catches
            // exceptions around the parse alone, so the checks here have to come first.
            if (!it->is_string() || !PlaceFromName(it->get<std::string>(), b.state))
                return Fail(field + ".state", "must be one of CLEAR, ON_TABLE, POCKET, OUT, RACK");
        }
        b.current.position.y = 34.0f;  // resting on the cloth unless given
        // The y set above survives because an absent optional field is not written to.
        if (!Float(j, field, "x", b.current.position.x, true) || !Float(j, field, "y", b.current.position.y, false) ||
            !Float(j, field, "z", b.current.position.z, true) || !Quat(j, field, "rotation", b.current.rotation) ||
            !Vec3(j, field, "v", b.current.linVelocity) || !Vec3(j, field, "w", b.current.rotVelocity))
            return false;
        // Int writes to an int while the ball's label is unsigned, so the value passes through
        // this local. The lower bound of 0 keeps the later cast from changing it.
        int label = 0;
        if (!Bool(j, field, "cueball", b.cueball) || !Int(j, field, "classID", 6, 8, b.classID, false) ||
            !Int(j, field, "zone", -1, 20, b.zone, false) || !Int(j, field, "label", 0, 100000, label, false) ||
            !Bool(j, field, "active", b.active) || !Bool(j, field, "movable", b.movable) ||
            !Float(j, field, "inactiveTime", b.inactiveTime, false) ||
            !Int(j, field, "impulseDenominatorCounter", 1, 1000, b.impulseDenominatorCounter, false) ||
            !Bool(j, field, "masseMode", b.masseMode) || !Bool(j, field, "justHit", b.justHit) ||
            !Float(j, field, "hitRestitutionCoef", b.hitRestitutionCoef, false) ||
            !Int(j, field, "lastCushion", -1, 100000, b.lastCushion, false))
            return false;
        b.label = static_cast<unsigned>(label);
        // Must stay after the last read into current and before the two reads below, which change
        // only the fields the file gives. A ball without "old" and "stored" ends up with three
        // equal motions.
        b.old = b.stored = b.current;
        if (const auto it = j.find("old"); it != j.end() && !Motion(*it, field + ".old", b.old)) return false;
        if (const auto it = j.find("stored"); it != j.end() && !Motion(*it, field + ".stored", b.stored)) return false;
        return true;
    }

    // Requires the struck ball, the power and a cue state. Whether that ball exists and lies on
    // the table is left to Check, which sees the whole record.
    bool Hit(const json& j, GameCore::Cue::HitDesc& hit) {
        const std::string field = "hitDesc";
        if (!Keys(j, field, {"cueball", "power", "cueState"})) return false;
        if (!Int(j, field, "cueball", 0, MAX_SHOT_BALLS - 1, hit.cueball, true) ||
            !Float(j, field, "power", hit.power, true))
            return false;
        // Float alone would let through anything within 1e7, so the narrower range is tested here.
        if (!(hit.power >= 0.0f && hit.power <= 1.0f)) return Fail(field + ".power", "must be from 0 to 1");
        const auto it = j.find("cueState");
        if (it == j.end()) return Fail(field + ".cueState", "is missing");
        const std::string cs = field + ".cueState";
        auto& c = hit.cueState;
        if (!Keys(*it, cs,
                  {"pan", "tilt", "distance", "offsetX", "offsetY", "chalk", "cuePositionX", "cuePositionY",
                   "cuePositionZ", "cueDirectionX", "cueDirectionY", "cueDirectionZ", "cueballID"}))
            return false;
        // The chain stops at the first failure, so the error names that field. Tilt, cue position
        // and cue direction are required; pan, distance, offsets, chalk and cueballID keep their
        // defaults when absent.
        return Float(*it, cs, "pan", c.pan, false) && Float(*it, cs, "tilt", c.tilt, true) &&
               Float(*it, cs, "distance", c.distance, false) && Float(*it, cs, "offsetX", c.offsetX, false) &&
               Float(*it, cs, "offsetY", c.offsetY, false) && Float(*it, cs, "chalk", c.chalk, false) &&
               Float(*it, cs, "cuePositionX", c.cuePositionX, true) &&
               Float(*it, cs, "cuePositionY", c.cuePositionY, true) &&
               Float(*it, cs, "cuePositionZ", c.cuePositionZ, true) &&
               Float(*it, cs, "cueDirectionX", c.cueDirectionX, true) &&
               Float(*it, cs, "cueDirectionY", c.cueDirectionY, true) &&
               Float(*it, cs, "cueDirectionZ", c.cueDirectionZ, true) &&
               Int(*it, cs, "cueballID", 0, MAX_SHOT_BALLS - 1, c.cueballID, false);
    }

    // Expands the pairs back to one entry per frame: [[4,2],[5,1]] gives 4, 4, 5. Neighbouring
    // pairs with equal steps are accepted, though FramesJson would write them as one.
    bool Frames(const json& j, std::vector<int>& steps) {
        if (!j.is_array()) return Fail("frames", "must be a list of [steps, frames] pairs");
        long long total = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string field = "frames[" + std::to_string(i) + "]";
            const json& p = j[i];
            // The tests run left to right: the size must be known to be 2 before p[0] and p[1] are
            // looked at.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer())
                return Fail(field, "must be a pair [steps, frames] of whole numbers");
            const long long n = p[0].get<long long>(), count = p[1].get<long long>();
            if (n < 1 || n > kMaxStepsPerFrame)
                return Fail(field, "steps per frame must be from 1 to " + std::to_string(kMaxStepsPerFrame));
            if (count < 1 || (total += count) > kMaxFrames)
                return Fail(field, "frames must be from 1 on, " + std::to_string(kMaxFrames) + " in all at most");
            steps.insert(steps.end(), static_cast<size_t>(count), static_cast<int>(n));
        }
        return true;
    }

    // Unlike in Ball, the state is required here. Repeated balls, or balls the shot does not have,
    // are found later by Check.
    bool End(const json& j, std::vector<EndBall>& end) {
        if (!j.is_array()) return Fail("end", "must be a list of balls");
        if (j.size() > static_cast<size_t>(MAX_SHOT_BALLS)) return Fail("end", "lists more than 16 balls");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string field = "end[" + std::to_string(i) + "]";
            if (!Keys(j[i], field, {"index", "state", "x", "z"})) return false;
            EndBall e;
            if (!Int(j[i], field, "index", 0, MAX_SHOT_BALLS - 1, e.index, true)) return false;
            const auto st = j[i].find("state");
            if (st == j[i].end() || !st->is_string() || !PlaceFromName(st->get<std::string>(), e.state))
                return Fail(field + ".state", "must be one of CLEAR, ON_TABLE, POCKET, OUT, RACK");
            if (!Float(j[i], field, "x", e.x, true) || !Float(j[i], field, "z", e.z, true)) return false;
            end.push_back(e);
        }
        return true;
    }
};

// What holds the record together: each ball once, the world made of the balls in play, the cue
// ball among them.
bool Check(const ShotRecord& shot, Reader& r) {
    // `indices` holds all balls of the shot, `inWorld` the part of them that InWorld accepts. The
    // world list is held against the second, the end layout against the first.
    std::set<int> indices, inWorld;
    for (size_t i = 0; i < shot.balls.size(); ++i) {
        const ShotBall& b = shot.balls[i];
        if (!indices.insert(b.index).second)
            return r.Fail("balls[" + std::to_string(i) + "].index", "repeats ball " + std::to_string(b.index));
        if (InWorld(b.state)) inWorld.insert(b.index);
    }
    std::set<int> seen;
    for (size_t i = 0; i < shot.world.size(); ++i) {
        const int w = shot.world[i];
        const std::string field = "world[" + std::to_string(i) + "]";
        if (!inWorld.count(w)) return r.Fail(field, "names ball " + std::to_string(w) + ", which is not on the table or in a pocket");
        if (!seen.insert(w).second) return r.Fail(field, "repeats ball " + std::to_string(w));
    }
    // The loop let in only members of inWorld, each once, so equal sizes mean equal sets. With
    // balls 0, 1 and 2 in play, a world of [2, 0] fails here, while [2, 0, 1] passes, as the order
    // is free.
    if (seen.size() != inWorld.size()) return r.Fail("world", "must name every ball on the table or in a pocket once");
    // The result may be null when no ball has that index, so this covers both a missing ball and
    // one that is not on the table.
    const ShotBall* cue = shot.ball(shot.hit.cueball);
    if (!cue || cue->state != BallPlace::ON_TABLE) return r.Fail("hitDesc.cueball", "must name a ball on the table");
    if (shot.end) {
        std::set<int> ended;
        // The layout may list fewer balls than the shot has; just unknown and repeated ones are
        // refused.
        for (size_t i = 0; i < shot.end->size(); ++i) {
            const int e = (*shot.end)[i].index;
            const std::string field = "end[" + std::to_string(i) + "].index";
            if (!indices.count(e)) return r.Fail(field, "names ball " + std::to_string(e) + ", which the shot does not have");
            if (!ended.insert(e).second) return r.Fail(field, "repeats ball " + std::to_string(e));
        }
    }
    return true;
}

}  // namespace

// Gives the four keys Reader::End allows. An empty layout becomes an empty list, not null, because
// `out` starts as an array.
ordered_json LayoutJson(const std::vector<EndBall>& layout) {
    ordered_json out = ordered_json::array();
    for (const EndBall& e : layout) {
        ordered_json j;
        j["index"] = e.index;
        j["state"] = PlaceName(e.state);
        j["x"] = Number(e.x);
        j["z"] = Number(e.z);
        out.push_back(j);
    }
    return out;
}

// The outer object is put together as text so that each top-level field starts its own line and
// the balls get one line each, while the parts inside are dumped compactly.
std::string ShotToJson(const ShotRecord& shot) {
    ordered_json balls = ordered_json::array();
    for (const ShotBall& b : shot.balls) balls.push_back(BallJson(b));
    std::string s = "{\n";
    s += "  \"version\": " + std::to_string(SHOT_FILE_VERSION) + ",\n";
    // Goes through dump to get its quotes and escapes, which joining the raw text would lack.
    s += "  \"mode\": " + ordered_json(shot.mode).dump() + ",\n";
    // Zero is written as 10 and any other size as 12; ShotFromJson turns these back into 0 and 1.
    s += "  \"table\": " + std::string(shot.tableSize != 0 ? "12" : "10") + ",\n";
    s += "  \"questTable\": " + std::string(shot.questTable ? "true" : "false") + ",\n";
    s += "  \"balls\": " + Lines(balls, "    ") + ",\n";
    s += "  \"world\": " + ordered_json(shot.world).dump() + ",\n";
    s += "  \"hitDesc\": " + HitJson(shot.hit).dump() + ",\n";
    s += "  \"frames\": " + FramesJson(shot.frameSteps).dump();
    // The field is optional and comes last, so it brings its own leading comma and leaves none
    // behind when absent.
    if (shot.end) s += ",\n  \"end\": " + Lines(LayoutJson(*shot.end), "    ");
    return s + "\n}\n";
}

// Starts from a fresh record, so nothing of the caller's old one survives and absent fields have
// their defaults. After a failure `shot` may hold the parts read so far and should not be used.
bool ShotFromJson(const std::string& text, ShotRecord& shot, std::string& error) {
    shot = ShotRecord{};
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = "malformed JSON at byte " + std::to_string(e.byte);
        return false;
    } catch (const json::exception& e) {  // a number beyond any type, and the like
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    Reader r;
    // Takes the failed check only to read as one statement.
    const auto fail = [&](bool = false) {
        // The argument has been evaluated before this body runs, so in fail(r.Fail(...)) the
        // message is already in r.error.
        error = r.error;
        return false;
    };
    if (!r.Keys(doc, "", {"version", "mode", "table", "questTable", "balls", "world", "hitDesc", "frames", "end"}))
        return fail();
    int version = 0;
    // Equal lower and upper bounds let exactly one version through.
    if (!r.Int(doc, "", "version", SHOT_FILE_VERSION, SHOT_FILE_VERSION, version, true)) return fail();
    if (const auto it = doc.find("mode"); it != doc.end()) {
        if (!it->is_string()) return fail(r.Fail("mode", "must be a text"));
        shot.mode = it->get<std::string>();
    }
    int feet = 0;
    if (!r.Int(doc, "", "table", 10, 12, feet, true)) return fail();
    // The range above still lets 11 through, so the two sizes are tested by name.
    if (feet != 10 && feet != 12) return fail(r.Fail("table", "must be 10 or 12"));
    shot.tableSize = feet == 12 ? 1 : 0;
    if (!r.Bool(doc, "", "questTable", shot.questTable)) return fail();

    const auto balls = doc.find("balls");
    if (balls == doc.end() || !balls->is_array() || balls->empty()) return fail(r.Fail("balls", "must be a list of balls"));
    // Tested before the loop, so an overlong list is refused without reading its balls.
    if (balls->size() > static_cast<size_t>(MAX_SHOT_BALLS)) return fail(r.Fail("balls", "lists more than 16 balls"));
    for (size_t i = 0; i < balls->size(); ++i) {
        ShotBall b;
        if (!r.Ball((*balls)[i], "balls[" + std::to_string(i) + "]", b)) return fail();
        shot.balls.push_back(b);
    }
    // Puts the record in index order however the file lists its balls. A world list built below
    // then comes out in ascending order too.
    std::sort(shot.balls.begin(), shot.balls.end(), [](const ShotBall& a, const ShotBall& b) { return a.index < b.index; });

    if (const auto it = doc.find("world"); it != doc.end()) {
        if (!it->is_array()) return fail(r.Fail("world", "must be a list of ball indices"));
        for (size_t i = 0; i < it->size(); ++i) {
            const json& w = (*it)[i];
            if (!w.is_number_integer() || w.get<long long>() < 0 || w.get<long long>() >= MAX_SHOT_BALLS)
                return fail(r.Fail("world[" + std::to_string(i) + "]", "must be a ball index from 0 to 15"));
            shot.world.push_back(w.get<int>());
        }
    } else {
        // Without a "world" field, the balls in play are taken from their states, which is the set
        // Check asks for.
        for (const ShotBall& b : shot.balls)
            if (InWorld(b.state)) shot.world.push_back(b.index);
    }

    const auto hit = doc.find("hitDesc");
    if (hit == doc.end()) return fail(r.Fail("hitDesc", "is missing"));
    if (!r.Hit(*hit, shot.hit)) return fail();
    // Without "frames" the step list stays empty, which is not an error.
    if (const auto it = doc.find("frames"); it != doc.end() && !r.Frames(*it, shot.frameSteps)) return fail();
    if (const auto it = doc.find("end"); it != doc.end()) {
        // Created before reading, so an empty "end" list remains distinct from a file without one.
        shot.end.emplace();
        if (!r.End(*it, *shot.end)) return fail();
    }
    // A hand-written layout names no cue ball: the struck one is.
    bool anyCueball = false;
    // A single flag set in the file is enough to keep all the flags as they were read.
    for (const ShotBall& b : shot.balls) anyCueball = anyCueball || b.cueball;
    if (!anyCueball)
        for (ShotBall& b : shot.balls) b.cueball = b.index == shot.hit.cueball;
    // Comes last, since it needs the hit, the world and the end layout in place.
    if (!Check(shot, r)) return fail();
    return true;
}

bool ReadShotFile(const std::string& path, ShotRecord& shot, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // Opening some non-regular paths, such as a directory, can succeed on some systems. Those stay
    // unopened here and give the same error as a missing file; the error_code form reports by
    // value instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    // One byte more than allowed: if that byte gets filled, the file is too large, and its size
    // need not be asked for. A file of exactly 1048576 bytes still passes.
    text.resize(MAX_SHOT_FILE_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early and sets the stream's fail state, so
    // gcount, not the state, tells how much arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_SHOT_FILE_BYTES) {
        error = path + ": larger than " + std::to_string(MAX_SHOT_FILE_BYTES / 1024) + " KiB, not a shot file";
        return false;
    }
    std::string problem;
    if (!ShotFromJson(text, shot, problem)) {
        error = path + ": " + problem;
        return false;
    }
    return true;
}

// The whole text is built in memory before the writing starts.
bool WriteShotFile(const std::string& path, const ShotRecord& shot) {
    return Engine::WriteFileAtomically(path, ShotToJson(shot));
}

}  // namespace Korvu::Replay
