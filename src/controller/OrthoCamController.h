#pragma once
// Sizes the top-view camera so the table's width fills the screen's width at every aspect ratio.
#include "engine/Behaviour.h"

namespace Korvu::UIControllers {

class OrthoCamController : public Engine::Behaviour {
public:
    float size = 1.25f;
    float coef = 0.5f;  // replaced by the table's own factor when the object is created

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Korvu::UIControllers
