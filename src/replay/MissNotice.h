#pragma once
// "Missed by N mm": after a shot, how close the first object ball the cue ball hit came to a
// pocket it passed without dropping, and why, read from the path the physics actually took.
//
// The ball's direct run is looked at: from its first touch by the cue ball until it meets a
// cushion or another ball (the cushion noses and jaws of a pocket belong to the pocket). When that
// run comes within NEAR_POCKET of a pocket's mouth and the ball ends on the table, the miss is the
// distance by which the run's line passes the mouth's centre. A miss of up to JAW_MISS that
// touched one of the pocket's jaws is put down to that jaw (near: the one nearer where the ball
// started); any other to the cut: too thick when the ball went off nearer the cue ball's own line
// than the pocket lay, too thin when further.
#include <optional>
#include <string>
#include <vector>

#include "replay/PocketMouths.h"
#include "replay/ShotPaths.h"
#include "replay/ShotRecord.h"

namespace Korvu::Replay {

enum class MissReason { NEAR_JAW, FAR_JAW, TOO_THICK, TOO_THIN };

struct MissNotice {
    static constexpr float NEAR_POCKET = 40.0f;  // mm from the mouth
    static constexpr int JAW_MISS = 10;          // mm

    int pocket = -1;  // pocket number
    bool middle = false;
    int millimetres = 0;
    MissReason reason = MissReason::TOO_THIN;
};

// None when no object ball was hit, it dropped or left the table, or its run passed no pocket.
std::optional<MissNotice> AnalyseMiss(const ShotPaths& paths, const std::vector<EndBall>& end,
                                      const PocketMouths& mouths);

// "Missed the corner pocket by 6 mm — hit the near jaw".
std::string NoticeText(const MissNotice& notice);

}  // namespace Korvu::Replay
