#pragma once
// Textures by key. addImage(path) loads a file once (relative to the asset root) and
// returns null when it is missing or not an image. addImage(image, key) makes a texture
// from a decoded image, or re-fills the one already under that key so every sprite
// showing it sees the new picture.

#include "engine/media/Texture2D.h"

#include <map>
#include <string>

namespace engine {

class Image;

class TextureCache
{
public:
    static TextureCache* getInstance();

    Texture2D* addImage(const std::string& path);
    Texture2D* addImage(const Image* image, const std::string& key);
    Texture2D* textureForKey(const std::string& key) const;
    // Declares the size of a path that has no file (generated or test pictures).
    Texture2D* addDeclared(const std::string& key, int width, int height);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t size() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> m_textures;
};

} // namespace engine
