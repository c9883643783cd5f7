#pragma once
// What a platform provides to the frame loop. The sdl backend opens a window; the headless one
// runs fixed 1/60 s frames with no window.
namespace Korvu::Engine {

class Backend {
public:
    virtual ~Backend() = default;

    // Input phase, before the input hooks: moves platform events into the engine's input.
    virtual void PumpEvents() = 0;
    // Render phase, before the render hooks: draws the loaded scenes.
    virtual void RenderFrame() = 0;
    // After the render hooks: shows the frame.
    virtual void Present() = 0;
    // Monotonic real clock, seconds.
    virtual double RealTimeSeconds() const = 0;
    // Window closed or the platform asked the game to end.
    virtual bool QuitRequested() const = 0;
    // Blocks until the real clock reaches `realTime` (frame pacing); no-op by default.
    virtual void WaitUntil(double /*realTime*/) {}
};

}  // namespace Korvu::Engine
