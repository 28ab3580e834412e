#pragma once

namespace blackjack
{
namespace ui
{

// A label class made for code: initialised (its defaults applied) and autoreleased.
template <class T> T* MakeLabel()
{
    T* label = new T();
    if (!label->init())
    {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

} // namespace ui
} // namespace blackjack
