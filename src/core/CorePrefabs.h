#pragma once
// Templates of the table play core, registered by resource path:
// "Prefabs/PyramidBallPrefab" and "Prefabs/DragArrowsPrefab".

namespace Korvu::GameCore::Balls {

class CorePrefabs {
public:
    static constexpr const char* CLIPS_INDEX = "Audio/clips";  // clip lists per template, soft to hard
    static void Register();
};

}  // namespace Korvu::GameCore::Balls
