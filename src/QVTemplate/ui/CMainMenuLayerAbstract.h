#pragma once
#include "QVTemplate/controller/ILobbyViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/timer/ITimerHandler.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine
{
class Sprite;
}

namespace QVTemplate
{
namespace ui
{

class CHitZone;
class CMenuItemImage;
class CTimerLabel;

// Page 0 of the main menu: the two game modes, the reward center, the multi-hour bonus with its
// countdown, and the spot that shows the current shop promotion instead of the bonus button.
// Its buttons call the lobby controller of the running main menu scene.
class CMainMenuLayerAbstract : public CBaseLayer, public ITimerHandler
{
public:
    typedef controller::ILobbyViewHandler::CPromoInfoListPtr CPromoInfoListPtr;

    static std::string s_strCCBPath;

    CMainMenuLayerAbstract();
    ~CMainMenuLayerAbstract() override;

    bool Init() override;
    void onEnter() override;

    virtual void RefreshMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus, long serverTime);
    virtual void RefreshShopPromotion(CPromoInfoListPtr promotions, long clientTsDelay);
    void TimeIsUp() override;
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void OnGameModeBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnMultiHrsBonusBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnRewardCenterBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnShopPromoBtnPressed(engine::Object* sender, unsigned int tag);

    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CMenuItemImage* GetGameMode1Btn() const { return m_pGameMode1Btn; }
    CMenuItemImage* GetGameMode2Btn() const { return m_pGameMode2Btn; }
    CMenuItemImage* GetMultiHrsBonusBtn() const { return m_pMultiHrsBonusBtn; }
    CMenuItemImage* GetRewardCenterBtn() const { return m_pRewardCenterBtn; }
    engine::Layer* GetMhourBonusWaitingLayer() const { return m_pMhourBonusWaitingLayer; }
    engine::Layer* GetShopPromoLayer() const { return m_pShopPromoLayer; }
    engine::Sprite* GetMhourBonusCollectSprite() const { return m_pMhourBonusCollectSprite; }
    engine::Sprite* GetShopPromoSprite() const { return m_pShopPromoSprite; }
    CHitZone* GetShopPromoZone() const { return m_pShopPromoZone; }
    CTimerLabel* GetMhourBonusTimerLabel() const { return m_pMhourBonusTimerLabel; }
    Poco::SharedPtr<storage::CPromoInfo> GetCurrentPromotion() const { return m_spPromoInfo; }
    bool GetIsBonusReady() const { return m_bBonusReady; }

    // A banner path from a promotion may name only a picture of the app: relative, without a
    // scheme or "..", so it resolves under the asset root or the picture cache.
    static bool IsLocalPicturePath(const std::string& path);

private:
    CMenuItemImage* m_pGameMode1Btn;
    CMenuItemImage* m_pGameMode2Btn;
    CMenuItemImage* m_pMultiHrsBonusBtn;
    CMenuItemImage* m_pRewardCenterBtn;
    engine::Layer* m_pMhourBonusWaitingLayer;
    engine::Layer* m_pShopPromoLayer;
    engine::Sprite* m_pMhourBonusCollectSprite;
    engine::Sprite* m_pShopPromoSprite;
    CHitZone* m_pShopPromoZone;
    CTimerLabel* m_pMhourBonusTimerLabel;
    Poco::SharedPtr<storage::CPromoInfo> m_spPromoInfo;
    bool m_bBonusReady;
};

// The default of the container's hook: CBaseLayer::MakeLayer for the page.
CMainMenuLayerAbstract* CreateMainMenuLayer();

} // namespace ui
} // namespace QVTemplate
