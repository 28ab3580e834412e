/*
 * Keeps sprite frames by name, each with one reference held by the cache. Frames come in singly or
 * from a JSON sheet that names one texture and a set of rectangles. Loading a sheet runs in two
 * passes, first checking and then adding, and both end in addSpriteFrame's rule that a later frame
 * replaces an earlier one of the same name.
 */
#include "engine/media/SpriteFrameCache.h"

#include "engine/base/Assets.h"
#include "engine/debug/ConsoleLog.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/TextureCache.h"

#include <json/json.h>

#include <memory>

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    // Retained before the old frame is released, so adding the same frame again under its name
    // cannot destroy it.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end())
    {
        it->second->release();
        it->second = frame;
        return;
    }
    m_frames[name] = frame;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath)
{
    std::string text;
    if (!Assets::readFile(sheetPath, text))
    {
        Log("SpriteFrameCache: cannot read %s", sheetPath.c_str());
        return 0;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // A valid JSON array or number is refused too, since the lookups by key below need an object.
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject())
    {
        Log("SpriteFrameCache: %s is not a sheet", sheetPath.c_str());
        return 0;
    }
    // Every key is checked before anything is added: a sheet is taken whole or not at all.
    auto refuse = [&sheetPath](const std::string& why) {
        Log("SpriteFrameCache: %s: %s", sheetPath.c_str(), why.c_str());
        return size_t(0);
    };
    const Json::Value& textureName = root["texture"];
    // A missing key reads as null, which is not a string, so it is refused here as well.
    if (!textureName.isString())
        return refuse("\"texture\" must be a text");
    const Json::Value& frames = root["frames"];
    if (!frames.isObject())
        return refuse("\"frames\" must be an object");
    for (const std::string& name : frames.getMemberNames())
    {
        const Json::Value& f = frames[name];
        // Entries that are not objects are skipped, not refused; the second pass must skip the
        // same ones.
        if (!f.isObject())
            continue;
        // A missing key is allowed and later counts as 0, but one that is present must be a
        // number, so "w": "32" refuses the whole sheet.
        for (const char* key : {"x", "y", "w", "h"})
            if (f.isMember(key) && !f[key].isNumeric())
                return refuse("frame \"" + name + "\": \"" + key + "\" must be a number");
    }
    // The name goes to the texture cache as written, without adding the sheet's folder. Loading it
    // only after the checks means a malformed sheet does not load a texture.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName.asString());
    if (!texture)
        return refuse("cannot read the texture");
    size_t added = 0;
    for (const std::string& name : frames.getMemberNames())
    {
        const Json::Value& f = frames[name];
        if (!f.isObject())
            continue;
        float x = f.get("x", 0).asFloat(), y = f.get("y", 0).asFloat();
        float w = f.get("w", 0).asFloat(), fh = f.get("h", 0).asFloat();
        addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(x, y, w, fh)), name);
        // Counts replaced names too, so the result is the number of frames taken from the sheet,
        // not the growth of the cache.
        ++added;
    }
    return added;
}

// Returns null for an unknown name. The frame is borrowed, so a caller that keeps it past a
// removal or replacement must retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_frames.find(name);
    if (it == m_frames.end())
        return;
    // Drops only the cache's reference; a frame retained elsewhere lives on.
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeAll()
{
    for (auto& e : m_frames)
        e.second->release();
    m_frames.clear();
}

} // namespace engine
