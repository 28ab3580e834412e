/*
 * Makes sprites from file names or sprite frames and hands them to the inherited image setters,
 * which do the retaining, sizing and switching.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/nodes/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create()
{
    auto* i = new MenuItemImage();
    i->initWithImages(nullptr, nullptr, nullptr, nullptr);
    i->autorelease();
    return i;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuHandler handler)
{
    auto* i = new MenuItemImage();
    // An empty name passes null for that slot, so without a disabled name the item keeps showing
    // its normal image when disabled.
    i->initWithImages(normal.empty() ? nullptr : Sprite::create(normal),
                      selected.empty() ? nullptr : Sprite::create(selected),
                      disabled.empty() ? nullptr : Sprite::create(disabled), std::move(handler));
    i->autorelease();
    return i;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame)
{
    // The item also takes the new sprite's size here; the other two setters leave the size alone.
    setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame)
{
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame)
{
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

} // namespace engine
