// The fixture of the companion's tests: the vellora-tool of this build
// (the test is skipped where the build folder is unknown) and a folder of
// its own to run it in.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/peer_process.h"

template <class Base = testing::Test>
class CToolFixture : public Base {
protected:
    void SetUp() override {
        m_tool = VelloraToolPath();
        if (m_tool.empty())
            GTEST_SKIP() << "cannot tell where vellora-tool is: set VELLORA_BUILD_DIR";
        ASSERT_TRUE(FileExists(m_tool)) << m_tool << " is missing: build the vellora-tool target";
    }

    // The tool with args, run in the test's folder.
    ProcessResult Tool(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), m_tool);
        return RunProcess(args, m_dir.path(), input);
    }

    // One line on standard error, naming the tool.
    static void ExpectOneErrorLine(const ProcessResult& r) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("vellora-tool", 0), 0u) << r.err;
    }

    std::string m_tool;
    TempDir m_dir;
};
