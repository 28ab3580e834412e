/*
 * Gives a texture its pixel size and key. Each init path ends in initWithSize, which refuses a
 * side of zero or less before it writes anything, so a failed init keeps the old size.
 */
#include "engine/media/Texture2D.h"

#include "engine/media/Image.h"

namespace engine {

Texture2D* Texture2D::create(int width, int height, const std::string& key)
{
    auto* t = new Texture2D();
    if (!t->initWithSize(width, height))
    {
        delete t;
        return nullptr;
    }
    t->m_key = key;
    t->autorelease();
    return t;
}

bool Texture2D::initWithImage(const Image* image)
{
    if (!image)
        return false;
    return initWithSize(image->getWidth(), image->getHeight());
}

bool Texture2D::initWithSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    m_width = width;
    m_height = height;
    return true;
}

} // namespace engine
