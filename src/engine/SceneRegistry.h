#pragma once
// The build: the ordered list of scene names the game can load, each with a builder that creates
// the scene's objects. Build index = position in the list.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvu::Engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
public:
    // Appends `name` to the build, or replaces the builder of a name already in it.
    static void Add(const std::string& name, SceneBuilder builder);
    static bool Contains(std::string_view name);
    static int IndexOf(std::string_view name);  // -1 when absent
    static const std::string& NameAt(int index);  // empty when out of range
    static const SceneBuilder* BuilderOf(std::string_view name);
    static int count();
    static void Clear();
};

}  // namespace Korvu::Engine
