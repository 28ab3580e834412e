#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/nodes/Layer.h"

#include <string>

namespace engine { class Scene; }

namespace QVTemplate { namespace ui {

// Base of every view layer: reads its layout file with itself as owner, binds the file's named
// nodes and callbacks (subclasses override the three binding callbacks), and under a popup or
// an overlay (priority -130 or lower) takes the parent's touch priority and, one frame later,
// hands it on to its children: menus 3 below, scroll views 2 below, controls 1 below
// (unregistered controls 2 below, as their default), layers equal.
class CBaseLayer : public engine::Layer, public engine::SelectorResolver, public engine::MemberAssigner
{
public:
    // A parent below this priority passes it on (popups and overlays).
    static constexpr int kAdoptBelow = -129;

    CBaseLayer();
    ~CBaseLayer() override;

    // The engine's layer initialisation and one-touch-at-a-time mode; touches stay as they
    // were. Subclasses load their own layout file after calling this.
    virtual bool Init();
    // Reads the file and adds its root as a child; false when the file cannot be read.
    virtual bool AddCCBNode(std::string path);
    // The file's root with this layer as owner (under deferred release), or null.
    virtual engine::Node* ReadCCBNode(std::string path);
    virtual void resetChildrenTouchPriority(float dt);
    virtual void resetTargetChildrenTouchPriority(engine::Node* node, int priority);
    // Hides the layer and moves it 5000 points to the left (once); Appear undoes both.
    virtual void Disappear();
    virtual void Appear();

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    void onEnter() override;

    engine::Scene* GetCurrentScene();
    bool IsMovedAway() const { return m_bMovedAway; }

    // A T after its Init succeeded, under deferred release; null (and freed) otherwise.
    template <class T> static T* MakeLayer()
    {
        T* layer = new T();
        return AutoreleasedIf(layer, layer->Init());
    }

protected:
    static constexpr float kMoveAwayDistance = 5000;
    bool m_bMovedAway;
};

}} // namespace QVTemplate::ui

// Releases a bound member (destructors).
#define QV_RELEASE_MEMBER(MEMBER)                                                                                 \
    do                                                                                                           \
    {                                                                                                            \
        if (MEMBER)                                                                                              \
        {                                                                                                        \
            (MEMBER)->release();                                                                                 \
            (MEMBER) = nullptr;                                                                                  \
        }                                                                                                        \
    } while (0)
