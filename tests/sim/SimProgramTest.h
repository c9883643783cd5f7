// Runs korvu-sim as a program from a test: a scratch folder of its own per test, the exit code
// and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

struct SimResult {
    int code = -1;
    std::string out, err;
};

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = KorvuTest::MakeTempFolder("sim-test");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { KorvuTest::RemoveTempFolder(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs korvu-sim in the test's folder, so relative file names land there.
    SimResult Run(const std::string& args) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string cmd = "cd '" + dir.string() + "' && '" + KORVU_SIM_EXE + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        SimResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    fs::path dir;
};
