#pragma once
// Something a menu can press. activate() calls the callback with the item as sender when
// the item is enabled; a item without a callback does nothing.

#include "engine/nodes/Node.h"

#include <functional>
#include <type_traits>

namespace engine {

using MenuHandler = std::function<void(Object* sender)>;

// target->member(sender) as a menu handler.
template <class T>
MenuHandler menuHandler(T* target, void (T::*member)(Object*))
{
    return [target, member](Object* sender) { (target->*member)(sender); };
}

class MenuItem : public Node
{
public:
    static MenuItem* create(MenuHandler handler = nullptr);
    bool init() override;

    void setCallback(MenuHandler handler) { m_handler = std::move(handler); }
    template <class T>
    void setTarget(T* target, void (T::*member)(Object*))
    {
        m_handler = menuHandler(target, member);
    }
    bool hasCallback() const { return static_cast<bool>(m_handler); }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Area in the parent's space that takes the touch.
    Rect rect() const;

protected:
    MenuHandler m_handler;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
