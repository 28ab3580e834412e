// Layout files and sprite sheets as a device would find them in its assets: the first byte picks
// the reader (owner or none, strict or lenient classes), the checker, or the sprite-sheet reader;
// the rest is the file. Any file must be read or refused with nothing kept alive afterwards.
#include "engine/base/Assets.h"
#include "engine/base/ReleasePool.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/LayoutReader.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Layer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The files the checker and the sheet reader open, in a directory of this process.
const std::string& Dir()
{
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / ("fh-fuzz-layout-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(d + "/ccb");
        engine::Assets::setRoot(d);
        return d;
    }();
    return dir;
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(Dir() + "/" + path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Dir();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4)
    {
    case 0:
    case 1:
    {
        auto* owner = new engine::Layer();
        owner->init();
        auto* reader = new engine::LayoutReader();
        reader->setLenientClasses(data[0] % 4 == 1);
        engine::Node* root = reader->readString(text, data[0] & 4 ? owner : nullptr, "ccb/Fuzz.ccbi");
        if (root)
            owner->addChild(root);
        reader->release();
        owner->release();
        break;
    }
    case 2:
        Write("ccb/Fuzz.ccbi", text);
        engine::LayoutChecker::check("ccb/Fuzz.ccbi", nullptr, data[0] & 4);
        break;
    default:
        Write("sheet.json", text);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.json");
        engine::SpriteFrameCache::getInstance()->removeAll();
        break;
    }
    engine::ReleasePool::getInstance()->drain();
    engine::TextureCache::getInstance()->removeAllTextures();
    return 0;
}
