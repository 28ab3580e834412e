/*
 * Builds a layer whose fill is kept in the node's own colour and opacity. The create and init
 * forms without a size use the window size, and all end in the three-argument initWithColor.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/base/Director.h"

#include <cstdio>

namespace engine {

LayerColor* LayerColor::create()
{
    return create(Color4B(0, 0, 0, 128));
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height))
    {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 128));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // The qualified call matters: a virtual init() would reach LayerColor::init, which calls back
    // here without end.
    if (!Layer::init())
        return false;
    // The colour is split, so Color4B(0, 0, 0, 128) becomes black with opacity 128.
    m_color = Color3B(color.r, color.g, color.b);
    m_opacity = color.a;
    // Replaces the window size that Layer::init has just set.
    setContentSize(Size(width, height));
    return true;
}

std::string LayerColor::getDumpText() const
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "rgba(%u,%u,%u,%u)", m_color.r, m_color.g, m_color.b, m_opacity);
    return buf;
}

} // namespace engine
