#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(MenuHandler handler)
{
    auto* i = new MenuItem();
    i->init();
    i->m_handler = std::move(handler);
    i->autorelease();
    return i;
}

bool MenuItem::init()
{
    m_anchor = Point(0.5f, 0.5f);
    return true;
}

void MenuItem::activate()
{
    if (!m_enabled || !m_handler)
        return;
    // The callback may remove this item; it dies at the end of the frame at the earliest.
    retain();
    MenuHandler h = m_handler;
    h(this);
    autorelease();
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

Rect MenuItem::rect() const
{
    return boundingBox();
}

} // namespace engine
