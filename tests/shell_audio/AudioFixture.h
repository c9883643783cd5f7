/*
 * Each test gets its engine state here: SetUp resets the engine, then opens preferences inside a
 * new temporary folder and restores the assets path, clip cache and settings. A derived fixture
 * that overrides SetUp or TearDown has to call the base version as well.
 */
#pragma once
// Fresh engine, data folder, settings and clip cache per test, with headless frames and audio.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioClip.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/HeadlessBackend.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace KorvuTest {

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace KE = Korvu::Engine;
        KE::Debug::SetConsoleEnabled(false);
        KE::Engine::ResetForTests(7);
        KE::Debug::ClearCaptured();
        dir = MakeTempFolder("audio-test");
        ASSERT_FALSE(dir.empty());
        KE::Application::InitDataPath(dir.string());
        KE::Preferences::Open((dir / "prefs.json").string());
        KE::Application::SetAssetsPath(KORVU_ASSETS_DIR);
        KE::AudioClips::Clear();
        Korvu::Managers::Settings::ResetToDefaults();
    }

    void TearDown() override {
        Korvu::Engine::Engine::ResetForTests();
        Korvu::Engine::AudioClips::Clear();
        // Some tests point the assets path into dir, so it goes back to the real assets before
        // that folder is removed.
        Korvu::Engine::Application::SetAssetsPath(KORVU_ASSETS_DIR);
        RemoveTempFolder(dir);
    }

    std::filesystem::path dir;
    Korvu::Engine::HeadlessBackend backend;
    Korvu::Engine::HeadlessAudio audio;
};

}  // namespace KorvuTest
