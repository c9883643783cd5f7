#pragma once
// The windows' templates: layout (anchors in 1920 x 1080 reference units, fitting 4:3 to 21:9),
// look, entrance animation and controller with its fields.
namespace Korvu::UIControllers {

class WindowTemplates {
public:
    // Registers every window template the manager names by default (once per template).
    static void RegisterAll();
};

}  // namespace Korvu::UIControllers
