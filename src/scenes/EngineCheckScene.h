#pragma once
// A check scene for the engine and its backend: one canvas with a title, a panel, a button that
// logs when clicked, a slider, a toggle, a filling ring and images made in code. Not part of the
// game; the e2e tests start it.
namespace Korvu::Engine {
class Scene;
}

namespace Korvu::App {

class EngineCheckScene {
public:
    static constexpr const char* kName = "EngineCheckScene";
    // Widget paths under the canvas, for scripts and tests.
    static constexpr const char* kButtonPath = "CheckCanvas/Panel/CheckButton";
    static constexpr const char* kTogglePath = "CheckCanvas/Panel/SoundToggle";
    static constexpr const char* kSliderPath = "CheckCanvas/Panel/VolumeSlider";

    static void Build(Engine::Scene& scene);
};

}  // namespace Korvu::App
