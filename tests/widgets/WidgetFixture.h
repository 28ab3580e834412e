#pragma once
// A fresh director with a running scene, and an asset root of this process that tests write
// layout files into (removed after each test).
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "widgets/TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace widgettest {

class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the asset root (parent folders made).
    void WriteAsset(const std::string& path, const std::string& bytes);
    // A layout file's text with the given root node.
    static std::string Layout(const std::string& rootJson);
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void Frame(float dt = 1.0f / 60) { director()->step(dt); }

    std::string dir;
    engine::Scene* scene = nullptr;
};

} // namespace widgettest
