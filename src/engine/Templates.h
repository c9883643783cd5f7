#pragma once
// Object templates by resource path ("Prefabs/PyramidBallPrefab"): a factory fills a fresh root
// object with components and children. Awake and OnEnable of the whole new tree run after the
// factory returns, in creation order, so Awake can find the template's children.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Korvu::Engine {

class GameObject;

class Templates {
public:
    using Factory = std::function<void(GameObject& root)>;

    static void Register(const std::string& path, Factory factory);
    static bool Exists(std::string_view path);
    static void Unregister(std::string_view path);
    static void Clear();

    // Null, with an error naming the path, when no template is registered under it. The root is
    // named after the last part of the path.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    static GameObject* Instantiate(std::string_view path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent = nullptr);
};

}  // namespace Korvu::Engine
