#pragma once
// The start-up scenes: "Boot" (its one object loads "Loader") and "Loader", which holds what
// lives for the whole run: the sound and music managers, the window manager, the back-end's
// start, the store page and update check, and the scene loader, whose start-up sequence brings
// in the room and the first scene.
#include <string>

namespace Korvu::Engine {
class Scene;
}

namespace Korvu::App {

class LoaderScene {
public:
    static constexpr const char* kBootName = "Boot";
    static constexpr const char* kName = "Loader";

    static void Register();
    // Why this run cannot start (a missing sound clip, named), or empty. Set while "Loader" is
    // built; the application is then asked to quit.
    static const std::string& startUpError() { return s_startUpError; }
    static void ClearStartUpError() { s_startUpError.clear(); }

private:
    static inline std::string s_startUpError;
    static void BuildBoot(Engine::Scene& scene);
    static void BuildLoader(Engine::Scene& scene);
};

}  // namespace Korvu::App
