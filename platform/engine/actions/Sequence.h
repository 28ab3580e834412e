#pragma once
// Runs actions one after another. A frame that spans several of them runs each to its end
// in order (instant ones included), so callbacks keep their order whatever the frame rate.
// Null entries are skipped.

#include "engine/actions/ActionInterval.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public ActionInterval
{
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    // Null-terminated list.
    static Sequence* create(FiniteTimeAction* first, ...);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    size_t size() const { return m_actions.size(); }

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<double> m_starts;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

} // namespace engine
