#pragma once
#include <string>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;

// The start-up layer: the waiting content while the start-up runs, then the log-in choice
// (log in with Facebook for a new account, link Facebook for an existing one, with the chips
// offered for it). Entering the stage starts the start-up; its buttons go to the controller.
class CLoadingLayerAbstract : public CBaseLayer, public controller::IStandardViewEvent
{
public:
    static std::string s_strCCBPath;

    CLoadingLayerAbstract();
    ~CLoadingLayerAbstract() override;

    bool Init() override;
    virtual controller::IStandardViewEvent* GetViewEventListener() const { return m_pViewEventListener; }
    virtual controller::IStandardViewEvent* GetViewEventListener() { return m_pViewEventListener; }
    virtual void SetViewEventListener(controller::IStandardViewEvent* listener) { m_pViewEventListener = listener; }
    virtual void ShowLoadingContent();
    virtual void ShowLoginContent(bool isNew, long long incentive);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    void onEnter() override;

    engine::Layer* GetLoadingContent() const { return m_pLoadingContentLayer; }
    engine::Layer* GetLoginContent() const { return m_pLoginContentLayer; }
    CLabel* GetFreeChipsLabel() const { return m_pFreeChipsLabel; }
    CMenuItemImage* GetFbLoginBtn() const { return m_pFbLoginBtn; }
    CMenuItemImage* GetFbLinkBtn() const { return m_pFbLinkBtn; }

private:
    engine::Layer* m_pLoadingContentLayer;
    engine::Layer* m_pLoginContentLayer;
    CLabel* m_pFreeChipsLabel;
    CMenuItemImage* m_pFbLoginBtn;
    CMenuItemImage* m_pFbLinkBtn;
    controller::IStandardViewEvent* m_pViewEventListener; // not owned; the start-up does not use it
};

// The default start-up layer: a CLoadingLayerAbstract, or null when its Init fails.
CLoadingLayerAbstract* CreateLoadingLayer();

}} // namespace QVTemplate::ui
