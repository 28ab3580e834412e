#pragma once
#include <string>

#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/ui/base/ELoadingType.h"
#include "QVTemplate/ui/base/layer/CLoadingLayer.h"

namespace QVTemplate { namespace ui {

class CHitZone;
class CLabel;
class CUrlSprite;

// The loading overlay shown on the way from a table back to the lobby, carrying one cross-sell
// campaign: its picture (a touch opens the campaign) and a loading bar until loading is done,
// then a Next button that opens a fresh lobby in the chosen game mode. Without a campaign
// (id 0) it looks like the plain overlay and goes on by itself once loading is done.
class CXSLoadingAbstract : public CLoadingLayer
{
public:
    static std::string s_strCCBPath;
    static constexpr int kIconTag = 1001;
    static constexpr int kNextTag = 1002;

    // Null when the overlay cannot be built.
    static CXSLoadingAbstract* MakeLayer(const XSECampaign& campaign, ELoadingNextBtnTo next);

    CXSLoadingAbstract();
    ~CXSLoadingAbstract() override;

    using CLoadingLayer::Init;
    virtual bool Init(const XSECampaign& campaign, ELoadingNextBtnTo next);
    // With a loading bar: shows it and hides the done content; without one: nothing.
    virtual void ShowLoadingBar();
    // With a loading bar: hides it and shows the done content with Next; without one: goes where
    // Next leads at once.
    virtual void ShowLoadingDone();
    virtual void SetLoadingNextBtnTo(const ELoadingNextBtnTo& next) { m_eNextBtnTo = next; }
    virtual const ELoadingNextBtnTo& GetLoadingNextBtnTo() const { return m_eNextBtnTo; }
    virtual ELoadingNextBtnTo& GetLoadingNextBtnTo() { return m_eNextBtnTo; }
    // A fresh main menu scene in the target's game mode replaces the running scene.
    virtual void GoToNextBtnTo();
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    const XSECampaign& GetCampaign() const { return m_campaign; }
    ELoadingNextBtnTo GetNextBtnTo() const { return m_eNextBtnTo; }
    engine::Layer* GetLoadingBarLayer() const { return m_pLoadingBarLayer; }
    engine::Layer* GetLoadingDoneLayer() const { return m_pLoadingDoneLayer; }
    CUrlSprite* GetIconSprite() const { return m_pIconSprite; }

    void onEnter() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    void ResetPriorities(float dt);

    XSECampaign m_campaign;
    ELoadingNextBtnTo m_eNextBtnTo;
    CLabel* m_pDescLabel;
    CLabel* m_pTitleLabel;
    CUrlSprite* m_pIconSprite;
    CHitZone* m_pIconZone;
    engine::Layer* m_pLoadingBarLayer;
    engine::Layer* m_pLoadingDoneLayer;
};

// The default of CBaseScene's hook: CXSLoadingAbstract::MakeLayer(campaign, next).
CLoadingLayer* CreateXSLoading(XSECampaign campaign, ELoadingNextBtnTo next);

}} // namespace QVTemplate::ui
