#pragma once
// Frames the top view: the whole table on the screen, as large as it goes while every pocket (its
// hole and the ring that marks a declared pocket) stays clear of the interface over the view. The
// camera stays over the table's centre; only its orthographic size changes, when the screen does.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace Korvu::UIControllers {

class OrthoCamController : public Engine::Behaviour {
public:
    // A round area on the table in world units.
    struct Disc {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    // The same in the view's plane, relative to the screen's centre: x right, y up.
    struct PlaneDisc {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
    };

    // `outline`: points that must be on the screen (the table's outer corners); `pockets`: the
    // areas that must stay clear of the interface.
    void SetTable(std::vector<glm::vec3> outline, std::vector<Disc> pockets);
    // Screen rectangles (pixels, origin bottom-left) the pockets stay out of; asked again whenever
    // the screen size changes. Rectangles over the screen's centre are ignored.
    void SetInterface(std::function<std::vector<Engine::Rect>()> covers);

    // Pixels per world unit: the largest scale at which every outline point lies on a screen of
    // `screen` pixels and no pocket touches a cover, the view centred on the screen. Pockets keep
    // `clearance` pixels from the covers.
    static float FitScale(glm::vec2 screen, const std::vector<glm::vec2>& outline, const std::vector<PlaneDisc>& pockets,
                          const std::vector<Engine::Rect>& covers, float clearance);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    // Fits again when the screen size changed since the last fit.
    void Refit();
    std::vector<glm::vec3> _outline;
    std::vector<Disc> _pockets;
    std::function<std::vector<Engine::Rect>()> _covers;
    glm::ivec2 _fittedScreen{0};
};

}  // namespace Korvu::UIControllers
