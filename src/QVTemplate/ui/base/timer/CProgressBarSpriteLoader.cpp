/*
 * Turns layout properties into calls on the progress bar it creates. Each handler takes the names
 * it knows and passes the rest, or a node of another class, to the sprite loader.
 */
#include "QVTemplate/ui/base/timer/CProgressBarSpriteLoader.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"

#include <cstring>

namespace QVTemplate { namespace ui {

CProgressBarSpriteLoader* CProgressBarSpriteLoader::loader()
{
    return Autoreleased(new CProgressBarSpriteLoader());
}

engine::Node* CProgressBarSpriteLoader::createNode(engine::Node*, engine::LayoutReader*)
{
    return CProgressBarSprite::create();
}

void CProgressBarSpriteLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent, const char* name,
                                                       int value, engine::LayoutReader* reader)
{
    CProgressBarSprite* bar = dynamic_cast<CProgressBarSprite*>(node);
    // The value goes on unchecked, as SetDirection treats unknown numbers as left to right.
    if (bar && std::strcmp(name, "Direction") == 0)
        bar->SetDirection(value);
    else
        engine::SpriteLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void CProgressBarSpriteLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent, const char* name,
                                                     float value, engine::LayoutReader* reader)
{
    CProgressBarSprite* bar = dynamic_cast<CProgressBarSprite*>(node);
    // Should come before "Percentage" in a layout: SetMaxWidth does not rescale, so a percentage
    // read earlier stays drawn against the previous maximum, 60 by default.
    if (bar && std::strcmp(name, "MaxWidth") == 0)
        bar->SetMaxWidth(value);
    else if (bar && std::strcmp(name, "Percentage") == 0)
        bar->SetPercentage(value);
    else
        engine::SpriteLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

}} // namespace QVTemplate::ui
