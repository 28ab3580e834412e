#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/CBJAnimation.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace blackjack
{
namespace ui
{

// Fills the argument places a bound member does not take.
struct CVoid
{
};

// A step that calls a member of a target when the queue reaches it, with the values stored at
// creation (CVoid places are not passed). The holder keeps the target alive until then. It
// takes no time, so the queue goes on at once, after the steps the call itself pushed.
template <class T, class H, class A1 = CVoid, class A2 = CVoid, class A3 = CVoid, class A4 = CVoid>
class TBJAnimationInvoke : public CBJAnimation
{
public:
    template <class M>
    static TBJAnimationInvoke* Create(const H& holder, M member, A1 a1 = A1(), A2 a2 = A2(), A3 a3 = A3(),
                                      A4 a4 = A4())
    {
        return QVTemplate::ui::Autoreleased(new TBJAnimationInvoke(
            holder, Bind(member), std::move(a1), std::move(a2), std::move(a3), std::move(a4)));
    }

    bool Run(CBJAnimationQueue* /*queue*/) override
    {
        Invoke(m_a1, m_a2, m_a3, m_a4);
        return false;
    }

    void Invoke(A1 a1, A2 a2, A3 a3, A4 a4)
    {
        T* target = Target();
        if (target && m_call)
            m_call(target, a1, a2, a3, a4);
    }

private:
    typedef std::function<void(T*, A1&, A2&, A3&, A4&)> Call;

    TBJAnimationInvoke(const H& holder, Call call, A1 a1, A2 a2, A3 a3, A4 a4)
        : m_holder(holder), m_call(std::move(call)), m_a1(std::move(a1)), m_a2(std::move(a2)),
          m_a3(std::move(a3)), m_a4(std::move(a4))
    {
        SetDuration(0.0f);
    }

    T* Target() { return m_holder ? &*m_holder : nullptr; }

    template <class M> static Call Bind(M member)
    {
        return [member](T* t, A1& a1, A2& a2, A3& a3, A4& a4)
        {
            if constexpr (std::is_same_v<A1, CVoid>)
                (t->*member)();
            else if constexpr (std::is_same_v<A2, CVoid>)
                (t->*member)(a1);
            else if constexpr (std::is_same_v<A3, CVoid>)
                (t->*member)(a1, a2);
            else if constexpr (std::is_same_v<A4, CVoid>)
                (t->*member)(a1, a2, a3);
            else
                (t->*member)(a1, a2, a3, a4);
            (void)a1, (void)a2, (void)a3, (void)a4;
        };
    }

    H m_holder;
    Call m_call;
    A1 m_a1;
    A2 m_a2;
    A3 m_a3;
    A4 m_a4;
};

} // namespace ui
} // namespace blackjack
