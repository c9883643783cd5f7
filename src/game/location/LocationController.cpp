/*
 * Keeps the room in step with three stored values: the table size and whether the room and the
 * table lamp are shown. A change to one of them runs UpdateLocation, which applies the whole state
 * to the objects from Setup again. Reflections and the rails' top-view material are switched apart
 * from it. The first controller built becomes the shared instance.
 */
#include "game/location/LocationController.h"

#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "game/GamePresence.h"
#include "shell/Settings.h"
#include "shell/quality/QualityManager.h"

namespace Korvu::Game {

using Managers::Settings;

namespace {

void Show(Engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

// `size` indexes the mesh pair unchecked, so it must be 0 (10-foot) or 1 (12-foot), the values of
// TableSize.
void Apply(const LocationController::MeshHolder& holder, int size) {
    if (holder.renderer) holder.renderer->setMesh(holder.meshes[size]);
}

}  // namespace

LocationController::LocationController(Setup setup) : _setup(std::move(setup)) {
    if (!s_instance) s_instance = this;
    // Paired with the Remove in the destructor, so the event keeps no pointer to a dead
    // controller.
    Managers::QualityManager::QualityChanged.Add(this, &LocationController::OnQualityChanged);
}

void LocationController::Awake() {
    // Set first because SetLocationActive already dresses the table with it. A nonzero setting
    // counts as 12-foot.
    _size = Settings::TableSize() != 0 ? Table12Ft : Table10Ft;
    SetLocationActive(Settings::locationVisible());
    UpdateLocation();
}

LocationController::~LocationController() {
    Managers::QualityManager::QualityChanged.Remove(this, &LocationController::OnQualityChanged);
    // Only the instance itself clears the pointer; another controller still alive does not take
    // its place.
    if (s_instance == this) s_instance = nullptr;
}

void LocationController::UpdateLocation() {
    const int size = _size;
    for (const MeshHolder& h : _setup.tableBody) Apply(h, size);
    for (const MeshHolder& h : _setup.pockets) Apply(h, size);
    Apply(_setup.cloth, size);
    const bool big = _size == Table12Ft;
    for (Engine::GameObject* lamp : _setup.tableLampsSide) Show(lamp, big);
    Show(_setup.lampHolder12ft, big);
    Show(_setup.lampHolder10ft, !big);
    Show(_setup.room, _showLocation);
    Show(_setup.tableLamp, _showTableLamp);
    if (_setup.camera) {
        const CameraPose& pose = _setup.cameraPoses[size];
        _setup.camera->transform().setPosition(pose.position);
        _setup.camera->transform().LookAt(pose.target);
    }
    // The lobby's balls stay hidden while a game is played.
    SetLobbyBalls(GamePresence::exists() ? -1 : size);
    // Last, so the probes take in the meshes, lamps and balls chosen above.
    RefreshReflections();
}

void LocationController::RefreshReflections() {
    // The room's look changed: the probes take their cube maps again.
    for (Engine::GameObject* probe : _setup.reflectionProbes)
        if (probe)
            if (auto* p = probe->GetComponent<Engine::ReflectionProbe>()) p->Refresh();
}

void LocationController::SetLobbyBalls(int mode) {
    if (mode == 1) {
        Show(_setup.balls12ft, true);
        Show(_setup.balls10ft, false);
    } else if (mode == 0) {
        Show(_setup.balls10ft, true);
        Show(_setup.balls12ft, false);
    } else if (mode == -1) {
        Show(_setup.balls10ft, false);
        Show(_setup.balls12ft, false);
    }
}

void LocationController::SetLocationActive(bool value) {
    _showLocation = value;
    UpdateLocation();
}

void LocationController::SetTableLampActive(bool value) {
    _showTableLamp = value;
    UpdateLocation();
}

void LocationController::SetTableSize(TableSize size) {
    DressTable(size);
    Settings::setTableSize(size);
}

void LocationController::DressTable(TableSize size) {
    _size = size;
    UpdateLocation();
}

void LocationController::SetReflectionsActive(bool value) {
    for (Engine::GameObject* probe : _setup.reflectionProbes) Show(probe, value);
    if (value) RefreshReflections();
}

void LocationController::OnQualityChanged(int quality) { SetReflectionsActive(quality != 0); }

// Swaps only renderers that now wear the opposite material: of the parts BuildLocation hands over,
// that is the rails. Calling it again with the same value finds nothing to swap, and a null target
// material changes nothing.
void LocationController::SetTopViewMtl(bool value) {
    const std::shared_ptr<Engine::Material>& m = value ? _setup.tableTopViewMtl : _setup.tableMtl;
    if (!m) return;
    for (const MeshHolder& h : _setup.tableBody)
        if (h.renderer && h.renderer->material() == (value ? _setup.tableMtl : _setup.tableTopViewMtl))
            h.renderer->setMaterial(m);
}

}  // namespace Korvu::Game
