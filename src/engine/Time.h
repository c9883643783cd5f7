#pragma once
// Frame clock. The frame loop advances it; game code only reads it.
namespace Korvu::Engine {

class Time {
public:
    static int frameCount() { return s_frameCount; }
    static float deltaTime() { return s_deltaTime; }        // scaled frame time, seconds
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    static float time() { return static_cast<float>(s_time); }  // scaled time since start
    static double timeAsDouble() { return s_time; }
    static float realtimeSinceStartup() { return static_cast<float>(s_realTime); }
    static double realtimeAsDouble() { return s_realTime; }
    static float fixedDeltaTime() { return s_fixedDelta; }
    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float s) { s_timeScale = s < 0.0f ? 0.0f : s; }
    static int targetFrameRate() { return s_targetFrameRate; }
    // The rate the frame loop is paced to (0: none, and so is any negative value). Every change
    // is logged as "Target frame rate: N".
    static void setTargetFrameRate(int fps);

    // Frame loop only: starts frame with real elapsed `realDt` seconds.
    static void BeginFrame(float realDt) {
        ++s_frameCount;
        s_unscaledDelta = realDt;
        s_deltaTime = realDt * s_timeScale;
        s_time += s_deltaTime;
        s_realTime += realDt;
    }
    static void Reset() {
        s_frameCount = 0; s_deltaTime = 0; s_unscaledDelta = 0; s_time = 0; s_realTime = 0;
        s_timeScale = 1.0f; s_targetFrameRate = 60;
    }

private:
    static inline int s_frameCount = 0;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDelta = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_realTime = 0.0;
    static inline float s_fixedDelta = 1.0f / 60.0f;
    static inline float s_timeScale = 1.0f;
    static inline int s_targetFrameRate = 60;
};

}  // namespace Korvu::Engine
