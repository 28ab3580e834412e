#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"

namespace blackjack
{
namespace ui
{

// A label class made for code: initialised (its defaults applied) and autoreleased.
template <class T> T* MakeLabel()
{
    T* label = new T();
    return QVTemplate::ui::AutoreleasedIf(label, label->init());
}

} // namespace ui
} // namespace blackjack
