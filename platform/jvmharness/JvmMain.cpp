// main() of every test binary marked JVM.
#include "jvmharness/JvmHarness.h"
#include "jvmharness/ProcessEnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class JvmEnvironment : public ::testing::Environment
{
public:
    explicit JvmEnvironment(bool booted, std::string error) : m_booted(booted), m_error(std::move(error)) {}
    void SetUp() override { ASSERT_TRUE(m_booted) << "the embedded JVM did not start: " << m_error; }
    void TearDown() override
    {
        std::error_code ec;
        if (!jvmharness::DataDir().empty())
            std::filesystem::remove_all(jvmharness::DataDir(), ec);
    }

private:
    bool m_booted;
    std::string m_error;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    const bool booted = jvmharness::Boot(error);
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment(booted, error));
    if (!booted)
    {
        std::fprintf(stderr, "jvmharness: %s\n", error.c_str());
        const int rc = RUN_ALL_TESTS();
        jvmharness::EndProcess(rc == 0 ? 1 : rc);
    }
    // Scratch files the tests make under the temporary directory go with the data directory, which
    // the environment removes after the last test: nothing relies on the statics' own clean-up.
    std::error_code ec;
    const std::string scratch = jvmharness::DataDir() + "/tmp";
    std::filesystem::create_directories(scratch, ec);
    if (!ec)
        ::setenv("TMPDIR", scratch.c_str(), 1);
    jvmharness::EndProcess(jvmharness::RunTestsInJavaFrame());
}
