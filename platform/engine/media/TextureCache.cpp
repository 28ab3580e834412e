/*
 * Keeps one texture per non-empty key in a map that owns a reference to each entry until a remove
 * call releases it. Path loads, decoded images and declared sizes share that map, so a key filled
 * one way is found by the others. Callers get plain pointers and must retain a texture that has to
 * outlive its removal from the cache.
 */
#include "engine/media/TextureCache.h"

#include "engine/media/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance()
{
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (path.empty())
        return nullptr;
    if (Texture2D* t = textureForKey(path))
        return t;
    Image image;
    if (!image.initWithImageFile(path))
        return nullptr;
    // Not autoreleased: the reference from new becomes the map's own, dropped later by the remove
    // methods.
    auto* t = new Texture2D();
    t->initWithImage(&image);
    t->setKey(path);
    m_textures[path] = t;
    return t;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0)
        return nullptr;
    if (!key.empty())
    {
        auto it = m_textures.find(key);
        if (it != m_textures.end())
        {
            // Re-filling in place keeps the pointer that sprites already hold; the raised
            // generation tells them apart from the first fill.
            it->second->initWithImage(image);
            it->second->bumpGeneration();
            return it->second;
        }
    }
    auto* t = new Texture2D();
    t->initWithImage(image);
    t->setKey(key);
    if (key.empty())
    {
        t->autorelease(); // not cached: the caller keeps it if it wants it
        return t;
    }
    m_textures[key] = t;
    return t;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const
{
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

// Goes through addImage, so declaring an existing key resizes that texture, and an empty key
// yields an uncached one.
Texture2D* TextureCache::addDeclared(const std::string& key, int width, int height)
{
    Image image;
    if (!image.initWithSize(width, height))
        return nullptr;
    return addImage(&image, key);
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // The map is ordered by key, so finding a pointer takes a full scan.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        if (it->second == texture)
        {
            it->second->release();
            m_textures.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = m_textures.find(key);
    if (it == m_textures.end())
        return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeAllTextures()
{
    for (auto& e : m_textures)
        e.second->release();
    m_textures.clear();
}

} // namespace engine
