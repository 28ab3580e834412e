#pragma once
// A fresh director for every test: no timers, empty pool, clock at zero, 60 Hz.

#include "engine/base/Director.h"
#include "engine/base/ReleasePool.h"
#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        director()->reset();
        director()->setAnimationInterval(1.0 / 60.0);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scheduler* scheduler() { return director()->getScheduler(); }
    // Frames are numbered from 1; a call made during frame n records n.
    static uint64_t frame() { return director()->getFrameCount(); }
};
