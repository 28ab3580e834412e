/*
 * Wraps a function as an instant action; an empty function is skipped, and a kept object is
 * released with the action.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* a = new CallFunc();
    a->m_function = std::move(function);
    a->autorelease();
    return a;
}

CallFunc::~CallFunc()
{
    if (m_kept)
        m_kept->release();
}

void CallFunc::keep(Object* o)
{
    o->retain();
    m_kept = o;
}

void CallFunc::update(float)
{
    if (m_function)
        m_function();
}

} // namespace engine
