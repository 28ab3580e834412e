#pragma once
// The real core of the process over the Java stand-ins, the test server with the game API and
// the picture host, and a fresh director with a running scene for every test.
#include "QVTemplate/manager/CCoreExt.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "testserver/PictureHost.h"
#include "testserver/TestServer.h"
#include "widgets/TestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace widgetcoretest {

// Upper bound for what other threads deliver; a green run never gets near it.
const long kBoundMs = 15000;

class CoreWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Steps the engine by dispatcher ticks until the condition holds (bounded).
    static bool Pump(const std::function<bool()>& done, long ms = kBoundMs);
    // Ticks until nothing waits in the dispatcher.
    static void Drain();

    static testserver::TestServer* s_server;
    static testserver::PictureHost* s_pictures;
    static QVTemplate::manager::CCoreExtPtr s_core;
    engine::Scene* scene = nullptr;
};

} // namespace widgetcoretest
