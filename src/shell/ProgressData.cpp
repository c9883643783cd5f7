/*
 * Builds progress records in two layers: fresh values for the wanted level count, then any stored
 * pairs copied over them.
 */
#include "shell/ProgressData.h"

#include <algorithm>

namespace Korvu::Player {

// Negative lengths become 0, giving an empty array. The lengths must be declared before the
// values, whose size is computed from them: 4, 10, 2 gives 80 zeros.
Int32Array3::Int32Array3(int32_t a, int32_t b, int32_t c)
    : lengths{std::max(a, 0), std::max(b, 0), std::max(c, 0)},
      values(static_cast<size_t>(lengths[0]) * static_cast<size_t>(lengths[1]) * static_cast<size_t>(lengths[2]), 0) {}

namespace {
int32_t FreshState(int level) { return level == 0 ? ProgressData::STATE_OPEN : ProgressData::STATE_LOCKED; }
}  // namespace

ProgressData::ProgressData(int count) : data(DIFFICULTY_COUNT, count, 2) {
    for (int d = 0; d < DIFFICULTY_COUNT; ++d)
        for (int l = 0; l < data.lengths[1]; ++l) data.at(d, l, STATE) = FreshState(l);
}

ProgressData::ProgressData(int count, const ProgressData& oldData) : ProgressData(count) {
    currentLevel = oldData.currentLevel;
    for (int d = 0; d < DIFFICULTY_COUNT; ++d)
        for (int l = 0; l < data.lengths[1]; ++l) {
            // Going from 10 to 12 levels keeps 0 to 9 and leaves 10 and 11 fresh; going from 12 to
            // 8 drops the last four.
            if (!oldData.data.Contains(d, l, STATE) || !oldData.data.Contains(d, l, STARS)) continue;
            data.at(d, l, STATE) = oldData.data.at(d, l, STATE);
            data.at(d, l, STARS) = oldData.data.at(d, l, STARS);
        }
}

}  // namespace Korvu::Player
