#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "engine/layout/SpriteLoader.h"

#include <string>

namespace engine
{
class Sprite;
class Texture2D;
} // namespace engine

namespace blackjack
{
namespace ui
{

// The layout property naming the mask image.
extern const char* const PROPERTY_MASK_IMAGE_PATH;

// A profile picture cut to the shape of a mask image; without a mask it is a plain picture.
class CBJProfilePicSprite : public QVTemplate::ui::CProfilePicSprite,
                            public QVTemplate::ui::TNodeBindable<CBJProfilePicSprite, engine::SpriteLoader>
{
public:
    CBJProfilePicSprite();
    ~CBJProfilePicSprite() override;

    static CBJProfilePicSprite* create();

    virtual void SetMaskImagePath(const std::string& path);
    virtual const std::string& GetMaskImagePath() const;
    virtual std::string& GetMaskImagePath();

    // Every picture set on the sprite goes through the mask.
    void setTexture(engine::Texture2D* texture) override;

    // The picture scaled to cover the mask and cut by its alpha; retained once for the caller.
    static engine::Texture2D* CreateMaskedSprite(engine::Sprite* picture, engine::Sprite* mask);

private:
    std::string m_strMaskImagePath;
};

// Loader of "CBJProfilePicSprite": the string property "MaskImgPath" sets the mask.
class CBJProfilePicSpriteLoader : public engine::SpriteLoader
{
public:
    static CBJProfilePicSpriteLoader* loader();

    void onHandlePropTypeString(engine::Node* node, engine::Node* parent, const char* name, const char* value,
                                engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

} // namespace ui
} // namespace blackjack
