#pragma once
// The game's own frame cost: CPU time of the whole process (the game, the driver and a software
// rasteriser's threads) and real time per frame. With `every` > 0 a line
// "Frames A-B: CPU x.xx ms per frame, y.yy ms real" is logged for each window of that many
// frames, so benchmark runs can read the cost of each moment back from the log.
namespace Korvu::App {

class FrameReport {
public:
    FrameReport(int every, int warmUpFrames) : m_every(every), m_warmUp(warmUpFrames) {}
    // Called once at the end of each frame with its number and the real clock in seconds.
    void EndOfFrame(int frame, double realSeconds);
    // CPU milliseconds per frame after the warm-up frames; negative before any such frame ended.
    double SteadyCpuMsPerFrame() const;

    static double ProcessCpuSeconds();

private:
    int m_every, m_warmUp;
    int m_windowStart = -1;
    double m_windowCpu = 0.0, m_windowReal = 0.0;
    double m_warmCpu = -1.0, m_lastCpu = 0.0;
    int m_lastFrame = 0;
};

}  // namespace Korvu::App
