/*
 * Wraps a function that receives m_target as an instant action; an empty function is skipped, and
 * a kept object is released with the action.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    auto* a = new CallFuncN();
    a->m_function = std::move(function);
    a->autorelease();
    return a;
}

CallFuncN::~CallFuncN()
{
    if (m_kept)
        m_kept->release();
}

void CallFuncN::keep(Object* o)
{
    o->retain();
    m_kept = o;
}

void CallFuncN::update(float)
{
    if (m_function)
        m_function(m_target);
}

} // namespace engine
