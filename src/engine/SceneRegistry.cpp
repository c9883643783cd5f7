/*
 * Maps scene names to builders through one ordered list, searched linearly, where an entry's
 * position is its build index.
 */
#include "engine/SceneRegistry.h"

#include <utility>

namespace Korvu::Engine {

namespace {

struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};

// Created on first call, so Add also works from static initializers in other source files.
std::vector<BuildEntry>& Build() {
    static std::vector<BuildEntry> s_build;
    return s_build;
}

}  // namespace

void SceneRegistry::Add(const std::string& name, SceneBuilder builder) {
    for (auto& e : Build())
        if (e.name == name) {
            // Replaced in place, so the name keeps its build index.
            e.builder = std::move(builder);
            return;
        }
    Build().push_back({name, std::move(builder)});
}

bool SceneRegistry::Contains(std::string_view name) { return IndexOf(name) >= 0; }

int SceneRegistry::IndexOf(std::string_view name) {
    const auto& build = Build();
    for (size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneRegistry::NameAt(int index) {
    static const std::string s_empty;
    const auto& build = Build();
    if (index < 0 || index >= static_cast<int>(build.size())) return s_empty;
    return build[index].name;
}

// Points into the list: a later Add or Clear can invalidate it, so copy the builder before running
// code that may change the build.
const SceneBuilder* SceneRegistry::BuilderOf(std::string_view name) {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &Build()[i].builder;
}

int SceneRegistry::count() { return static_cast<int>(Build().size()); }

void SceneRegistry::Clear() { Build().clear(); }

}  // namespace Korvu::Engine
