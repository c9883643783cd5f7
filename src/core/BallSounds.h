#pragma once
// Which clip a ball plays for a collision and how loud: clip lists run from soft to hard.
#include <algorithm>
#include <cmath>

namespace Korvu::GameCore::Balls {

struct SoundChoice {
    int clip = -1;  // -1: the list is empty
    float volume = 0.0f;
};

class BallSounds {
public:
    // Distance factor: full volume up to 900 mm from the camera, then falling as 900 / d.
    static float SoundTransform(float volume, float distance) {
        const float near = distance > 0.0f ? std::min(1.0f, 900.0f / distance) : 1.0f;
        return near * volume * 3.0f;
    }

    // Clip index min(floor(value / step), maxIndex), never past the list.
    static int ClipIndex(int count, float value, float step, int maxIndex) {
        if (count <= 0) return -1;
        const float raw = std::floor(value / step);
        const int capped = std::min(maxIndex, count - 1);
        if (!(raw < static_cast<float>(capped))) return capped;
        return std::max(0, static_cast<int>(raw));
    }

    static SoundChoice CueToBall(int count, float power) {
        const int i = ClipIndex(count, static_cast<float>(count) * power, 1.0f, count - 1);
        return {i, 0.6f};
    }
    static SoundChoice BallToBall(int count, float velocity, float distance) {
        const int i = ClipIndex(count, velocity, 400.0f, count - 1);
        return {i, SoundTransform(static_cast<float>(i) / static_cast<float>(count) * 1.9f + 0.2f, distance)};
    }
    static SoundChoice BallBorder(int count, float velocity, int maxIndex, float distance) {
        const int i = ClipIndex(count, velocity, 800.0f, maxIndex);
        return {i, SoundTransform(static_cast<float>(i) / static_cast<float>(count) * 0.8f + 0.2f, distance)};
    }
    static SoundChoice BallToTable(int count, float velocity, float distance) {
        return {ClipIndex(count, velocity, 800.0f, count - 1), SoundTransform(1.0f, distance)};
    }
    static SoundChoice EmptyPocket(int count, float distance) {
        return {count > 0 ? 0 : -1, SoundTransform(0.7f, distance)};
    }

    // Overlapping ball clicks: while the player is busy every new click counts, and the tenth is
    // dropped. Returns whether the click plays.
    static bool AdmitBallClick(bool playerBusy, float& nowCount) {
        if (!playerBusy) {
            nowCount = 1.0f;
            return true;
        }
        nowCount += 1.0f;
        return nowCount < 10.0f;
    }
};

}  // namespace Korvu::GameCore::Balls
