/*
 * Keeps a table from path to factory and builds object trees from it. Instantiate looks the path
 * up, creates a root GameObject and runs the factory on it between BeginConstruction and
 * EndConstruction; the overload with a pose wraps that in a second pair, so placement also falls
 * inside. A factory that throws is logged, and the root as built so far is still returned.
 */
#include "engine/Templates.h"

#include <exception>
#include <map>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"

namespace Korvu::Engine {

namespace {

// Built on first call, so Register also works from static initialisers in other files. std::less<>
// lets find take a string_view without making a string.
std::map<std::string, Templates::Factory, std::less<>>& Registry() {
    static std::map<std::string, Templates::Factory, std::less<>> s_registry;
    return s_registry;
}

std::string LastPart(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void Templates::Register(const std::string& path, Factory factory) {
    // A path registered twice keeps the later factory.
    Registry()[path] = std::move(factory);
}

bool Templates::Exists(std::string_view path) { return Registry().find(path) != Registry().end(); }

void Templates::Unregister(std::string_view path) {
    auto it = Registry().find(path);
    if (it != Registry().end()) Registry().erase(it);
}

void Templates::Clear() { Registry().clear(); }

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end() || !it->second) {
        Debug::LogError(fmt::format("Template '{}' is not registered; nothing instantiated", path));
        return nullptr;
    }
    const Factory factory = it->second;  // the registry may change while it runs
    ObjectLifecycle::BeginConstruction();
    GameObject* root = GameObject::Create(LastPart(path), parent);
    // No exception may pass this point, or EndConstruction would be skipped and the pair left
    // open.
    try {
        factory(*root);
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Template '{}' failed to build: {}", path, e.what()));
    } catch (...) {
        Debug::LogError(fmt::format("Template '{}' failed to build", path));
    }
    ObjectLifecycle::EndConstruction();
    return root;
}

GameObject* Templates::Instantiate(std::string_view path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent) {
    ObjectLifecycle::BeginConstruction();  // place the root before its Awake runs
    GameObject* root = Instantiate(path, parent);
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    ObjectLifecycle::EndConstruction();
    return root;
}

}  // namespace Korvu::Engine
