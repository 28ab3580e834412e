#pragma once
#include "engine/base/Object.h"

namespace blackjack
{
namespace ui
{

// Keeps one reference on a counted scene object: copies retain, destruction releases.
template <class T> class TBJRefCountPtr
{
public:
    TBJRefCountPtr() = default;
    explicit TBJRefCountPtr(T* object) : m_pObject(object)
    {
        if (m_pObject)
            m_pObject->retain();
    }
    TBJRefCountPtr(const TBJRefCountPtr& other) : TBJRefCountPtr(other.m_pObject) {}
    TBJRefCountPtr& operator=(const TBJRefCountPtr& other)
    {
        // Retain first: assigning a holder to itself must not free the object.
        if (other.m_pObject)
            other.m_pObject->retain();
        if (m_pObject)
            m_pObject->release();
        m_pObject = other.m_pObject;
        return *this;
    }
    virtual ~TBJRefCountPtr()
    {
        if (m_pObject)
            m_pObject->release();
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

} // namespace ui
} // namespace blackjack
