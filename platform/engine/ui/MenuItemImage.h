#pragma once
// A sprite menu item made from image files.

#include "engine/ui/MenuItemSprite.h"

#include <string>

namespace engine {

class SpriteFrame;

class MenuItemImage : public MenuItemSprite
{
public:
    static MenuItemImage* create();
    // Missing files leave that image empty.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = {}, MenuHandler handler = nullptr);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

} // namespace engine
