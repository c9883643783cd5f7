#pragma once
// The share of a quality level's 3D pixel budget that a CPU rasteriser draws, steered by the
// measured frame time: a frame that takes longer than the frame rate allows shrinks the 3D
// picture, a long run of quick frames grows it again. Between the two bands nothing changes, and
// after a shrink the share does not climb back to where it was too slow until some time has
// passed, so the picture's size does not swing back and forth.
namespace Korvu::Engine {

class PixelBudget {
public:
    // Frames after a change whose times are not used: the new picture size settles in.
    static constexpr int kSettleFrames = 8;
    // Frames measured before the budget may shrink, and before it may grow.
    static constexpr int kFramesToShrink = 6;
    static constexpr int kFramesToGrow = 45;
    // Frames after a shrink before the share that was too slow may be tried again.
    static constexpr int kCeilingFrames = 600;

    // `minShare`: the least share of the budget it goes down to (0 < minShare <= 1).
    explicit PixelBudget(float minShare = 0.4f);

    // One frame that drew the 3D picture took `seconds` of work; a frame may take `target`
    // seconds at the wanted frame rate. True when the share changed.
    bool FrameDrawn(double seconds, double target);
    // Back to the whole budget, as at the start.
    void Reset();
    void SetMinShare(float minShare);

    float share() const { return m_share; }
    float minShare() const { return m_min; }

private:
    void Change(float share);

    float m_min;
    float m_share = 1.0f;
    float m_ceiling = 2.0f;  // the share found too slow; above 1: none
    int m_ceilingAge = 0;
    int m_sinceChange = 0;
    int m_measured = 0;
    double m_average = 0.0;
};

}  // namespace Korvu::Engine
