#pragma once

namespace QVTemplate { namespace ui {

// A freshly made engine object, its creator's reference handed to the release pool.
template <class T> T* Autoreleased(T* object)
{
    object->autorelease();
    return object;
}

// A freshly made engine object once its initialisation succeeded, its creator's reference handed
// to the release pool; null (and the object freed) when it failed.
template <class T> T* AutoreleasedIf(T* object, bool initialised)
{
    if (!initialised)
    {
        object->release();
        return nullptr;
    }
    return Autoreleased(object);
}

}} // namespace QVTemplate::ui
