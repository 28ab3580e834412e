#pragma once
// Drives screens headless, the way a user does: one process-wide core against the in-process
// test server (JVM stand-ins for the device), a fresh director, popup queue and running scene for
// every test, and helpers to step the engine clock, tap bound nodes, deliver completions and dump
// the scene. Link tests/support/ScreenTest.cpp into a JVM SERVER suite and derive from ScreenTest.
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "engine/nodes/Node.h"
#include "jvmharness/StandInScript.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace screentest
{

class ScreenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s.
    static void Frames(int n = 1);
    // As many frames as fit in the time (engine clock).
    static void Advance(double seconds);
    // Render ticks until the condition holds, waiting for other threads between ticks (bounded).
    static bool Pump(const std::function<bool()>& done, long milliseconds = 15000);
    // Frames until the condition holds, other threads (the server, the Java bridges) running
    // between them (bounded).
    static bool PumpFrames(const std::function<bool()>& done, long milliseconds = 20000);

    static engine::Scene* Running();
    static QVTemplate::ui::CBaseScene* Scene();
    // Depth first from the running scene; null when absent.
    static engine::Node* Named(const std::string& name);
    static engine::Node* Tagged(int tag);
    template <class T> static T* NamedAs(const std::string& name) { return dynamic_cast<T*>(Named(name)); }
    // Taps the node's centre through the touch dispatcher; false when the node is missing.
    static bool Tap(engine::Node* node);
    static bool TapNamed(const std::string& name) { return Tap(Named(name)); }
    // The running scene as the engine's dump prints it.
    static std::string Dump();
    // Prints the dump to standard output under a title (for the test log) and returns it.
    static std::string PrintDump(const std::string& title);
    // Titles of the message boxes shown since SetUp.
    static std::vector<std::string> MessageBoxTitles();
    // Effects played since SetUp.
    static std::vector<std::string> Effects();
    // The wall clock the screens read, in unix seconds.
    static void SetWallClock(long long now);

    // Registers a fresh player and stores its log-in in the core's store; returns its id.
    static long long SignIn();

    static Poco::AutoPtr<QVTemplate::manager::CCoreExt> s_core;
    // Makes the process's one core; a suite needing another kind of core sets it before its first test.
    static Poco::AutoPtr<QVTemplate::manager::CCoreExt> (*s_fpMakeCore)();
    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static testserver::GameWorld* s_world;
    static jvmharness::StandInScript* s_analytics;
    static jvmharness::StandInScript* s_system;

private:
    static std::string* s_dir;
};

} // namespace screentest
