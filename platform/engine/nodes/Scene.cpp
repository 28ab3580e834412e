/*
 * Makes a node the size of the director's window, read once in init; the centred anchor is ignored
 * for positioning.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create()
{
    auto* s = new Scene();
    if (!s->init())
    {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
