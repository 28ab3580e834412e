#pragma once
#include <vector>

#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/layer/EPopupEffects.h"

namespace engine { class LayerColor; }
namespace QVTemplate { namespace controller { class IPopupListener; } }

namespace QVTemplate { namespace ui {

// Every popup: dims what lies behind it, swallows every touch its children do not take, and
// stacks above the popups already open. It is created hidden; ShowPopup brings it up. When it
// leaves the stage it tells the popup queue (unless it was not raised through the queue, id -1).
//
// Priority on entering: its base priority minus 10 for each popup already open, and at least
// 10 below the lowest priority of an open popup, so a popup opened after a lower one closed
// never shares a priority with one still open; a popup with its own base keeps it.
class CPopupLayer : public CBaseLayer
{
public:
    static constexpr int kDefaultBasePriority = -130;
    static constexpr int kPriorityStep = 10;
    static constexpr float kScaleInDuration = 0.4f;
    static constexpr float kScaleInRate = 2.0f;

    // Popup layers on the stage.
    static int s_iRefCount;

    CPopupLayer();
    ~CPopupLayer() override;

    using CBaseLayer::Init;
    virtual bool Init(int basePriority);
    bool Init() override;
    virtual void ShowPopup(EPopupEffects effect);
    virtual void HidePopup();
    // Tells the listener, then leaves the stage.
    virtual void Close();
    virtual void SetPopupId(const long long& popupId);
    virtual long long GetPopupId() const;
    virtual long long GetPopupId();
    virtual void SetPopupListener(controller::IPopupListener* listener);
    virtual void OnClosePressed(engine::Object* sender, unsigned controlEvent);

    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::LayerColor* GetDimmer() const { return m_pDimmer; }
    int GetBasePriority() const { return m_iBasePriority; }

protected:
    long long m_llPopupId;
    engine::LayerColor* m_pDimmer; // first child; the scene graph owns it
    int m_iBasePriority;
    controller::IPopupListener* m_pPopupListener; // not owned

private:
    static std::vector<CPopupLayer*>& OpenPopups();
    bool m_bCounted;
};

}} // namespace QVTemplate::ui
