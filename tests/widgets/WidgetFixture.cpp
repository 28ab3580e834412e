/*
 * Gives each widget test a clean engine: SetUp resets the director, points the asset root at a
 * temporary directory and runs an empty scene, and TearDown undoes this. Tests then write assets
 * below that root and step frames themselves.
 */
#include "WidgetFixture.h"

#include "engine/base/Assets.h"
#include "engine/base/GLView.h"
#include "engine/debug/MessageBox.h"
#include "engine/media/TextureCache.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace widgettest {

void WidgetTest::SetUp()
{
    director()->reset();
    director()->setAnimationInterval(1.0 / 60.0);
    // One directory per process: suites of other build trees may run at the same time.
    dir = ::testing::TempDir() + "widget_assets-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    engine::Assets::setRoot(dir);
    WriteAsset("media/blank.png", PngHeader(8, 8));
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::MessageBox::clear();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
    // The scene's first frame is run here and its scissor log dropped, so a test finds only
    // entries from its own frames.
    Frame();
    director()->getGLView()->clearScissorLog();
}

void WidgetTest::TearDown()
{
    director()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Assets::resetRoot();
    std::error_code ignored;
    // With an error code passed in, a failed removal does not throw out of TearDown.
    std::filesystem::remove_all(dir, ignored);
}

void WidgetTest::WriteAsset(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path full = std::filesystem::path(dir) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
}

std::string WidgetTest::Layout(const std::string& rootJson)
{
    // The root's JSON is inserted unchecked, so it must be one complete value.
    return R"({"format": "felthaven-layout", "version": 1, "root": )" + rootJson + "}";
}

} // namespace widgettest
