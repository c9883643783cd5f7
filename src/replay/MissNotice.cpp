/*
 * Explains a missed pot from recorded contacts and path points, working in the table plane (x, z)
 * in millimetres. AnalyseMiss finds the touch that sent the object ball off, cuts out its direct
 * run, picks the first pocket that run comes near and measures how far its line passes the mouth's
 * centre. It then blames a jaw or the cut. A stage that lacks what it needs ends with no notice;
 * NoticeText words the result.
 */
#include "replay/MissNotice.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Korvu::Replay {

namespace {

// The sign tells on which side of a the vector b lies; when a has unit length, the size is b's
// distance from the line along a.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Clamping t keeps the nearest point on the segment: for p (5, 3) and a segment from (0, 0) to (4,
// 0), t is 1.25, cut to 1, so the distance is measured from (4, 0). A zero-length segment counts
// as the point a.
float PointSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + d * t);
}

float SegmentSegment(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1) {
    const float d1 = Cross(a1 - a0, b0 - a0), d2 = Cross(a1 - a0, b1 - a0);
    const float d3 = Cross(b1 - b0, a0 - b0), d4 = Cross(b1 - b0, a1 - b0);
    // The segments cross when each has its ends on opposite sides of the other. Otherwise the
    // shortest distance involves an endpoint, which also covers segments that merely touch.
    if (((d1 > 0.0f) != (d2 > 0.0f)) && ((d3 > 0.0f) != (d4 > 0.0f))) return 0.0f;
    return std::min({PointSegment(a0, b0, b1), PointSegment(a1, b0, b1), PointSegment(b0, a0, a1),
                     PointSegment(b1, a0, a1)});
}

// Signed angle from a to b.
float Angle(glm::vec2 a, glm::vec2 b) { return std::atan2(Cross(a, b), glm::dot(a, b)); }

// Returns -1 when no mouth is valid; on a tie the lower pocket number stays.
int NearestMouth(glm::vec2 p, const PocketMouths& mouths) {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < 6; ++i) {
        const PocketMouth& m = mouths[static_cast<size_t>(i)];
        if (!m.valid) continue;
        const float d = PointSegment(p, m.edge[0], m.edge[1]);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

std::optional<MissNotice> AnalyseMiss(const ShotPaths& paths, const std::vector<EndBall>& end,
                                      const PocketMouths& mouths) {
    const int cue = paths.cueball();
    const int ball = paths.FirstObjectBall();
    if (ball < 0) return std::nullopt;
    const auto ended = std::find_if(end.begin(), end.end(), [ball](const EndBall& e) { return e.index == ball; });
    if (ended == end.end() || ended->state != BallPlace::ON_TABLE) return std::nullopt;

    // The touch that sent it off, and what ended its direct run.
    const ShotContact* sent = nullptr;
    const ShotContact* touch = nullptr;  // its first touch of a jaw or a cushion nose
    const ShotContact* jaw = nullptr;
    int runEnd = -1;
    for (const ShotContact& c : paths.contacts()) {
        if (!sent) {
            // The pair may be recorded with either ball first, which is why the cue ball's
            // velocity is picked by side below.
            if (c.kind == ContactKind::BALL && ((c.ball == cue && c.other == ball) || (c.ball == ball && c.other == cue)))
                sent = &c;
            continue;
        }
        if (c.step <= sent->step) continue;
        const bool mine = c.ball == ball || (c.kind == ContactKind::BALL && c.other == ball);
        if (!mine) continue;
        // A jaw touch does not end the run, so a ball rattling in the pocket is still followed.
        if (c.kind == ContactKind::BALL || c.kind == ContactKind::CUSHION) {
            runEnd = c.step;
            break;
        }
        if (!touch) touch = &c;
        if (!jaw && c.kind == ContactKind::JAW) jaw = &c;
    }
    if (!sent) return std::nullopt;
    const glm::vec2 cueVelocity = sent->ball == cue ? sent->velocity : sent->otherVelocity;

    // Where it stood when it was touched (its last point by then), and on.
    std::vector<PathPoint> run;
    // Each point up to the touch replaces the one before: with a touch at step 120 and points at
    // 90, 110 and 130, the run is 110, 130. A runEnd of -1 means nothing ended it.
    for (const PathPoint& p : paths.path(ball)) {
        if (p.step <= sent->step) {
            run.assign(1, p);
        } else if (runEnd < 0 || p.step <= runEnd) {
            run.push_back(p);
        }
    }
    if (run.size() < 2) return std::nullopt;
    const glm::vec2 start = run.front().xz;

    // The first pocket the run comes near.
    int pocket = -1;
    // Segments are tried in travel order, so the first pocket approached wins, even if a later one
    // is passed more closely.
    for (size_t i = 1; i < run.size() && pocket < 0; ++i)
        for (int p = 0; p < 6; ++p) {
            const PocketMouth& m = mouths[static_cast<size_t>(p)];
            if (m.valid && SegmentSegment(run[i - 1].xz, run[i].xz, m.edge[0], m.edge[1]) <= MissNotice::NEAR_POCKET) {
                pocket = p;
                break;
            }
        }
    if (pocket < 0) return std::nullopt;
    const PocketMouth& mouth = mouths[static_cast<size_t>(pocket)];
    // Touches at another pocket must not set the line or the reason for this one.
    if (touch && NearestMouth(touch->at, mouths) != pocket) touch = nullptr;
    if (jaw && NearestMouth(jaw->at, mouths) != pocket) jaw = nullptr;

    // The run's line: from where it was sent off to where it first touched the pocket, else to
    // its point nearest the mouth.
    glm::vec2 reach = run.back().xz;
    if (touch) {
        for (const PathPoint& p : run)
            if (p.step < touch->step) reach = p.xz;
        // Under 1 mm of travel gives no dependable direction, so the touch point itself is used.
        if (glm::distance(reach, start) < 1.0f) reach = touch->at;
    } else {
        float best = -1.0f;
        for (const PathPoint& p : run) {
            const float d = glm::distance(p.xz, mouth.centre);
            if (best < 0.0f || d < best) {
                best = d;
                reach = p.xz;
            }
        }
    }
    if (glm::distance(reach, start) < 1.0f) return std::nullopt;
    const glm::vec2 heading = glm::normalize(reach - start);
    const glm::vec2 toMouth = mouth.centre - start;
    // The mouth must lie ahead, since the distance below is to an endless line and would look
    // small for a pocket behind the ball too.
    if (glm::dot(heading, toMouth) <= 0.0f) return std::nullopt;

    MissNotice notice;
    notice.pocket = pocket;
    notice.middle = mouth.middle;
    // With heading (1, 0) and the mouth at (800, -6.4) from the start, the cross product is -6.4,
    // giving 6 mm. The floor of 1 avoids reporting a miss of 0 mm.
    notice.millimetres = std::max(1, static_cast<int>(std::lround(std::fabs(Cross(heading, toMouth)))));
    if (jaw && notice.millimetres <= MissNotice::JAW_MISS) {
        const int hit = glm::distance(jaw->at, mouth.jaw[0]) <= glm::distance(jaw->at, mouth.jaw[1]) ? 0 : 1;
        const bool near = glm::distance(start, mouth.jaw[hit]) <= glm::distance(start, mouth.jaw[1 - hit]);
        notice.reason = near ? MissReason::NEAR_JAW : MissReason::FAR_JAW;
    } else {
        if (glm::length(cueVelocity) <= 0.0f) return std::nullopt;
        // Cut angles from the cue ball's line: the one the ball took and the one the pocket needed.
        const float taken = Angle(cueVelocity, heading);
        const float needed = Angle(cueVelocity, toMouth);
        // The sign makes left and right cuts compare alike: needed -0.50 and taken -0.55 give
        // -0.05 * -1 = 0.05, too thin; taken -0.45 gives -0.05, too thick.
        const float side = needed >= 0.0f ? 1.0f : -1.0f;
        notice.reason = (taken - needed) * side > 0.0f ? MissReason::TOO_THIN : MissReason::TOO_THICK;
    }
    return notice;
}

std::string NoticeText(const MissNotice& notice) {
    const char* reason = "too thin";
    switch (notice.reason) {
        case MissReason::NEAR_JAW: reason = "hit the near jaw"; break;
        case MissReason::FAR_JAW: reason = "hit the far jaw"; break;
        case MissReason::TOO_THICK: reason = "too thick"; break;
        case MissReason::TOO_THIN: reason = "too thin"; break;
    }
    return std::string("Missed the ") + (notice.middle ? "middle" : "corner") + " pocket by " +
           std::to_string(notice.millimetres) + " mm \u2014 " + reason;
}

}  // namespace Korvu::Replay
