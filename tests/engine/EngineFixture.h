/*
 * Gives engine tests a common base that resets the global engine state before and after each test,
 * and a behaviour that records the order of its life-cycle calls. Tests drive frames through the
 * headless backend and then compare the journal or the captured log.
 */
#pragma once
// Fresh engine state and a headless backend for each test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"

namespace Korvu::Engine::Testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        Engine::ResetForTests();
        // Cleared after the reset, so that a test does not see lines the reset itself may log.
        Debug::ClearCaptured();
    }
    void TearDown() override { Engine::ResetForTests(); }

    HeadlessBackend backend;
};

// Writes every life-cycle call as "name:Call" into a shared journal.
class Probe : public Behaviour {
public:
    // The journal is borrowed and must outlive the probe, whose OnDestroy still writes to it.
    Probe(std::vector<std::string>* journal, std::string label)
        : m_journal(journal), m_label(std::move(label)) {}

    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

    void Note(const char* call) { m_journal->push_back(m_label + ":" + call); }

private:
    std::vector<std::string>* m_journal;
    std::string m_label;
};

}  // namespace Korvu::Engine::Testing
