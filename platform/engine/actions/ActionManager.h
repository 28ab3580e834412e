#pragma once
// Runs the actions of every node once per frame, in the order targets first got an
// action and, per target, in the order the actions were started. Actions started during
// a frame take their first step on the next frame. The manager holds one reference to
// each action; while stepping a target it keeps the target (and the action) alive, so a
// completion callback may remove or release its own node safely.

#include "engine/base/Object.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager : public Object
{
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on target; paused targets keep it waiting. An action already
    // running (on any target) is refused: one instance cannot drive two nodes.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t numberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt) override;

private:
    struct Entry
    {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        std::vector<Action*> actions;
    };
    void compact(Entry& e);
    void dropEntry(const Node* target);

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::unordered_map<const Node*, std::shared_ptr<Entry>> m_byTarget;
    std::unordered_set<const Action*> m_running;
    bool m_inUpdate = false;
};

} // namespace engine
