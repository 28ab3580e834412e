#pragma once
// Calls a function with the node running the action, once, taking no time.

#include "engine/actions/ActionInstant.h"

#include <functional>
#include <type_traits>

namespace engine {

class CallFuncN : public ActionInstant
{
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    template <class T>
    static CallFuncN* create(T* target, void (T::*member)(Node*))
    {
        CallFuncN* a = create([target, member](Node* n) { (target->*member)(n); });
        if constexpr (std::is_base_of<Object, T>::value)
            a->keep(target);
        return a;
    }
    ~CallFuncN() override;
    void update(float t) override;

private:
    void keep(Object* o);
    std::function<void(Node*)> m_function;
    Object* m_kept = nullptr;
};

} // namespace engine
