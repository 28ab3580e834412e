#pragma once
// Calls a function once, taking no time.

#include "engine/actions/ActionInstant.h"

#include <functional>
#include <type_traits>

namespace engine {

class CallFunc : public ActionInstant
{
public:
    static CallFunc* create(std::function<void()> function);
    // Member form; an engine-object target is kept alive until the action is gone.
    template <class T>
    static CallFunc* create(T* target, void (T::*member)())
    {
        CallFunc* a = create([target, member]() { (target->*member)(); });
        if constexpr (std::is_base_of<Object, T>::value)
            a->keep(target);
        return a;
    }
    ~CallFunc() override;
    void update(float t) override;

private:
    void keep(Object* o);
    std::function<void()> m_function;
    Object* m_kept = nullptr;
};

} // namespace engine
