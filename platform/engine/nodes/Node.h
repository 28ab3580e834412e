#pragma once
// Scene-graph node. Children are retained by their parent and kept ordered by z, then by
// insertion. A node is "running" while it is in the running scene: its timers and actions
// run only then (those started earlier wait, paused, for the first enter). Removal with
// clean-up stops them for good; removal without clean-up keeps them paused.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Scheduler.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Touch;

class Node : public Object
{
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // Tree. The three virtual forms end in addChildDirect, which subclasses may call to
    // bypass their own overrides. A null child, one that already has a parent, or an
    // ancestor of this node is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChildDirect(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_zOrder; }
    // Moves the node among its siblings (last among equals).
    void setZOrder(int zOrder);
    // The member name a layout file bound this node under; shown by the scene dump.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // The layout file that made this node, as the reader was given it ("ccb/SettingsPopup.ccbi");
    // "" for a node made in code. A node a custom class read from its own file keeps that file.
    const std::string& getLayoutFile() const;
    void setLayoutFile(const std::string& path);
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    Object* getUserObject() const { return m_userObject; }
    void setUserObject(Object* object);

    // Geometry.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchor; }
    Point getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Scenes and layers place their lower-left corner at their position whatever the anchor.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    // This node and every ancestor visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }

    // Rectangle of the content in the parent's space.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    // Relative to the anchor point.
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The centre of the node's content in world space (where "tap this node" lands).
    Point getWorldCenter() const;

    // Stage.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops timers and actions of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Drawing pass: the headless draw records state (clip rectangle, render passes).
    virtual void visit();
    virtual void draw();
    // The clip rectangle (design points) that was active when this node was last drawn;
    // hasScissorAtLastVisit is false when none was.
    bool hasScissorAtLastVisit() const { return m_visitScissorOn; }
    const Rect& scissorAtLastVisit() const { return m_visitScissor; }
    uint64_t lastVisitedFrame() const { return m_visitFrame; }

    // Timers on the director's scheduler, paused while the node is off stage.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0.0f)
    {
        scheduler()->schedule(selector, static_cast<T*>(this), interval, repeat, delay, !m_running);
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay)
    {
        scheduler()->schedule(selector, static_cast<T*>(this), 0.0f, 0, delay, !m_running);
    }
    template <class T>
    void unschedule(void (T::*selector)(float))
    {
        scheduler()->unschedule(selector, static_cast<T*>(this));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const
    {
        return scheduler()->isScheduled(selector, static_cast<T*>(const_cast<Node*>(this)));
    }
    void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0.0f,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0.0f);
    void scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    // Per-frame virtual update(dt).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Actions, driven by frame time and paused while off stage.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Text the scene dump shows for this node (labels, buttons, edit boxes).
    virtual std::string getDumpText() const { return {}; }

protected:
    static Scheduler* scheduler();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_tag = kInvalidTag;
    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;
    std::string m_name;
    const std::string* m_layoutFile = nullptr; // interned: one copy of each file's path for the run
    void* m_userData = nullptr;
    Object* m_userObject = nullptr;

    Point m_position;
    Point m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchor = false;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_running = false;

    bool m_visitScissorOn = false;
    Rect m_visitScissor;
    uint64_t m_visitFrame = 0;
};

} // namespace engine
