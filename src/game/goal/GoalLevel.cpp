/*
 * Turns the JSON text of a level file into a checked GoalLevel or a single error line.
 * ReadGoalLevel parses the text and hands the parts to a Reader, whose methods return false on a
 * fault and keep its message. The checks are chained with &&, so reading stops at the first fault
 * and the later steps can rely on the earlier ones. The table sizes are read one after the other,
 * each against its own field, and their ball counts are compared last. A level is returned only
 * when everything passed.
 */
#include "game/goal/GoalLevel.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "shell/Settings.h"

namespace Korvu::Game::GoalGames {

namespace {

using nlohmann::json;

// The feet of each table size as the file names them.
constexpr const char* kTableKeys[2] = {"10", "12"};
// Balls closer than this (less than two radii) overlap; the slack lets touching balls be written
// with rounded coordinates.
constexpr float kOverlapSlack = 0.05f;

// Stream formatting keeps the messages short: 1300 prints as 1300, where std::to_string would give
// 1300.000000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Collects the first error with the file name and the field's path in front.
class Reader {
public:
    explicit Reader(const std::string& fileName) : _file(fileName) {}

    // Returns false in every case, so a check can report and leave in one statement. Only the
    // first message is kept; later ones are dropped.
    bool Fail(const std::string& field, const std::string& what) {
        if (_error.empty()) _error = _file + ": " + field + ": " + what;
        return false;
    }
    const std::string& error() const { return _error; }

    bool Text(const json& doc, const char* key, std::string& out) {
        const auto it = doc.find(key);
        if (it == doc.end()) return Fail(key, "missing; give a non-empty text");
        if (!it->is_string() || it->get<std::string>().empty()) return Fail(key, "must be a non-empty text");
        out = it->get<std::string>();
        return true;
    }

    bool Number(const json& j, const std::string& field, float& out) {
        if (!j.is_number()) return Fail(field, "must be a number");
        const double v = j.get<double>();
        // The finite test is needed beside the limit, because a comparison with NaN is false and
        // would let it through. The limit is applied to the double, before the value is narrowed
        // to float.
        if (!std::isfinite(v) || std::fabs(v) > 1e6) return Fail(field, "must be a finite number of mm");
        out = static_cast<float>(v);
        return true;
    }

    bool Point(const json& j, const std::string& field, glm::vec2& out) {
        if (!j.is_array() || j.size() != 2) return Fail(field, "must be [x, z] in mm");
        // The table's z coordinate goes into the vector's y, so p.y means the distance along the
        // table in the checks below.
        return Number(j[0], field + "[0]", out.x) && Number(j[1], field + "[1]", out.y);
    }

    bool Table(const json& tables, int size, const GoalLevelField& field, GoalLevelTable& out) {
        const std::string path = std::string("tables.") + kTableKeys[size];
        const auto it = tables.find(kTableKeys[size]);
        if (it == tables.end()) return Fail(path, "missing; a level lays its balls out on both tables");
        if (!it->is_object()) return Fail(path, "must be an object with \"balls\"");
        const auto balls = it->find("balls");
        if (balls == it->end()) return Fail(path + ".balls", "missing; give [[x, z], ...] with the cue ball first");
        if (!balls->is_array()) return Fail(path + ".balls", "must be a list of [x, z] positions");
        if (balls->size() < 2 || balls->size() > static_cast<size_t>(GoalLevel::MAX_BALLS))
            return Fail(path + ".balls", std::to_string(balls->size()) +
                                             " balls; a level has the cue ball and 1 to 15 object balls");
        // The limits hold for the centre, so the whole ball stays on the bed: a half width of 900
        // with radius 34 would allow x from -866 to 866.
        const float limitX = field.halfWidth - field.radius;
        const float limitZ = field.halfLength - field.radius;
        for (size_t i = 0; i < balls->size(); ++i) {
            const std::string ball = path + ".balls[" + std::to_string(i) + "]";
            glm::vec2 p;
            if (!Point((*balls)[i], ball, p)) return false;
            if (std::fabs(p.x) > limitX || std::fabs(p.y) > limitZ)
                return Fail(ball, "(" + Num(p.x) + ", " + Num(p.y) + ") lies off the bed; the centre must stay within " +
                                      Num(limitX) + " mm across and " + Num(limitZ) + " mm along");
            // Only the balls accepted so far are compared, which covers each pair once and makes
            // the message name the earlier ball. It needs out.balls to be empty when the method is
            // entered.
            for (size_t k = 0; k < out.balls.size(); ++k) {
                const glm::vec2 d = p - out.balls[k];
                const float distance = std::sqrt(d.x * d.x + d.y * d.y);
                // With radius 34 the centres may come as close as 67.95 mm, so a touching pair
                // whose rounded distance is 67.98 still passes.
                if (distance < 2.0f * field.radius - kOverlapSlack)
                    return Fail(ball, "overlaps ball " + std::to_string(k) + " (centres " + Num(distance) +
                                          " mm apart, at least " + Num(2.0f * field.radius) + " needed)");
            }
            out.balls.push_back(p);
        }
        if (const auto cue = it->find("cue"); cue != it->end()) {
            // An entry that is present but malformed is an error, while an absent one leaves
            // cueYaw empty. The lookup is made only on an object; any other type takes end() and
            // fails in the next test.
            const auto yaw = cue->is_object() ? cue->find("yaw") : cue->end();
            if (!cue->is_object() || yaw == cue->end()) return Fail(path + ".cue", "must be {\"yaw\": degrees}");
            float degrees = 0.0f;
            if (!Number(*yaw, path + ".cue.yaw", degrees)) return false;
            out.cueYaw = degrees;
        }
        if (const auto guide = it->find("guide"); guide != it->end()) {
            const auto to = guide->is_object() ? guide->find("to") : guide->end();
            if (!guide->is_object() || to == guide->end()) return Fail(path + ".guide", "must be {\"to\": [x, z]}");
            glm::vec2 p;
            if (!Point(*to, path + ".guide.to", p)) return false;
            out.guideTo = p;
        }
        return true;
    }

private:
    std::string _file;
    std::string _error;
};

}  // namespace

// Built from the scene name, so a level's file and its scene cannot drift apart in numbering.
std::string GoalLevelFileName(int number) { return Managers::Settings::QuestLevelSceneName(number) + ".json"; }

GoalLevelResult ReadGoalLevel(const std::string& text, const std::string& fileName, int number,
                              const std::array<GoalLevelField, 2>& fields) {
    GoalLevelResult result;
    Reader reader(fileName);
    // With exceptions switched off, malformed text gives a discarded value instead of a throw, and
    // the next test catches it.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = fileName + ": not a JSON object (malformed JSON?)";
        return result;
    }
    GoalLevel level;
    level.number = number;
    level.fileName = fileName;
    bool ok = reader.Text(doc, "name", level.name) && reader.Text(doc, "goal", level.goal);
    if (ok) {
        const auto tables = doc.find("tables");
        if (tables == doc.end())
            ok = reader.Fail("tables", "missing; give {\"10\": {...}, \"12\": {...}}");
        else if (!tables->is_object())
            ok = reader.Fail("tables", "must be an object with \"10\" and \"12\"");
        else
            ok = reader.Table(*tables, GoalLevel::TABLE_12, fields[GoalLevel::TABLE_12],
                              level.tables[GoalLevel::TABLE_12]) &&
                 reader.Table(*tables, GoalLevel::TABLE_10, fields[GoalLevel::TABLE_10],
                              level.tables[GoalLevel::TABLE_10]);
    }
    // Compared only after both tables were read in full, since a failed read leaves a partly
    // filled list. With 3 balls on one table and 4 on the other, the fault is reported against
    // table 10.
    if (ok) {
        const size_t n12 = level.tables[GoalLevel::TABLE_12].balls.size();
        const size_t n10 = level.tables[GoalLevel::TABLE_10].balls.size();
        if (n10 != n12)
            ok = reader.Fail("tables.10.balls", std::to_string(n10) + " balls where tables.12 has " +
                                                    std::to_string(n12) + "; both tables hold the same balls");
    }
    if (!ok) {
        // The partly filled local level is dropped here, so a result with an error never carries a
        // level.
        result.error = reader.error();
        return result;
    }
    result.level = std::move(level);
    return result;
}

}  // namespace Korvu::Game::GoalGames
