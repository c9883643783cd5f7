#pragma once
// The persisted quest progress: the current level per difficulty and, per difficulty and level,
// the pair (state, stars).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvu::Player {

// A rectangular three-dimensional array of int32, last index fastest.
struct Int32Array3 {
    std::array<int32_t, 3> lengths{0, 0, 0};
    std::vector<int32_t> values;

    Int32Array3() = default;
    Int32Array3(int32_t a, int32_t b, int32_t c);

    bool Contains(int i, int j, int k) const {
        return i >= 0 && j >= 0 && k >= 0 && i < lengths[0] && j < lengths[1] && k < lengths[2];
    }
    size_t Index(int i, int j, int k) const {
        return (static_cast<size_t>(i) * static_cast<size_t>(lengths[1]) + static_cast<size_t>(j)) *
                   static_cast<size_t>(lengths[2]) + static_cast<size_t>(k);
    }
    int32_t& at(int i, int j, int k) { return values[Index(i, j, k)]; }
    int32_t at(int i, int j, int k) const { return values[Index(i, j, k)]; }

    bool operator==(const Int32Array3&) const = default;
};

class ProgressData {
public:
    static constexpr int DIFFICULTY_COUNT = 4;
    static constexpr int STATE = 0;
    static constexpr int STARS = 1;
    static constexpr int32_t STATE_LOCKED = 0;
    static constexpr int32_t STATE_OPEN = 1;
    static constexpr int32_t MAX_STARS = 3;

    // An empty record (no levels); the reader fills it.
    ProgressData() = default;
    // The fresh record for `count` levels: level 0 open in every difficulty, the rest locked.
    explicit ProgressData(int count);
    // `oldData` moved to `count` levels: every pair inside the stored lengths is kept, the others
    // get the fresh values; `currentLevel` is taken over unchanged.
    ProgressData(int count, const ProgressData& oldData);

    std::array<int32_t, DIFFICULTY_COUNT> currentLevel{0, 0, 0, 0};
    Int32Array3 data;  // [difficulty, level, STATE|STARS]

    bool operator==(const ProgressData&) const = default;
};

}  // namespace Korvu::Player
