#pragma once
// A texture, headless: its key (path or cache key), pixel size and the state drawing
// would use (filtering).

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <string>

namespace engine {

class Image;

class Texture2D : public Object
{
public:
    static Texture2D* create(int width, int height, const std::string& key = {});
    bool initWithImage(const Image* image);
    bool initWithSize(int width, int height);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }

    // Aliased (nearest) or antialiased (linear) sampling.
    void setAliasTexParameters() { m_aliased = true; }
    void setAntiAliasTexParameters() { m_aliased = false; }
    bool isAliased() const { return m_aliased; }
    // How many times the cache re-filled this texture from a new image.
    int getGeneration() const { return m_generation; }
    void bumpGeneration() { ++m_generation; }

private:
    int m_width = 0;
    int m_height = 0;
    bool m_aliased = false;
    int m_generation = 0;
    std::string m_key;
};

} // namespace engine
