/*
 * Declares the contract of a layout-built layer that takes its data through callbacks: the user
 * and the shop promotions come in as view updates, the end of a countdown as a timer callback. A
 * layout loader reaches the class through the two resolver overrides, which link named nodes and
 * press handlers to it. The widgets are plain pointers shared by all these paths, so Init() and
 * the node assignment have to come before any update that is meant to show.
 */
#pragma once
#include "QVTemplate/controller/IProfileViewHandler.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/timer/ITimerHandler.h"
#include "engine/layout/LayerLoader.h"

#include <string>

namespace engine
{
// Forward declarations are enough here, because the header only passes and stores pointers to
// these types; code that calls into a widget includes its full header.
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CClipNode;
class CHitZone;
class CProfilePicSprite;
class CProgressBarSprite;
class CTimerLabel;

// The profile bar at the top of the lobby screens: the user's picture, title, name, level, chips,
// gold and likes; the shop button, or the sale countdown while a shop promotion runs. The user's
// area opens the own profile, the shop area the store.
class CProfileMenuLayerAbstract : public CBaseLayer,
                                  public controller::IProfileViewHandler,
                                  public ITimerHandler,
                                  public TNodeBindable<CProfileMenuLayerAbstract, engine::LayerLoader>
{
public:
    static const std::string s_strCCBPath;

    ~CProfileMenuLayerAbstract() override;
    // Both spellings run the same set-up: the lower-case one forwards to the virtual Init(), so a
    // subclass overrides Init() alone and either call reaches it.
    bool init() override { return Init(); }
    bool Init() override;
    // The user and the promotions arrive in separate calls, and nothing in this interface fixes
    // which comes first.
    void OnUpdated(storage::CUserPtr user) override;
    void OnShopPromoUpdated(CPromoInfoListPtr promotions) override;
    void TimeIsUp() override;
    virtual void OnBuyChipsBtnPressed(engine::Object* sender, unsigned tag);
    virtual void OnProfileMenuAreaPressed(engine::Object* sender, unsigned tag);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    // The getters hand out the stored pointer as it is, without taking a reference for the caller.
    // Each returns null until its node has been assigned, so test the result before use.
    engine::Label* GetNameLabel() const { return m_pNameLabel; }
    engine::Label* GetChipLabel() const { return m_pChipLabel; }
    engine::Label* GetGoldLabel() const { return m_pGoldLabel; }
    engine::Label* GetLikeLabel() const { return m_pLikeLabel; }
    engine::Label* GetLevelLabel() const { return m_pLevelLabel; }
    engine::Label* GetNameNTitleLabel() const { return m_pNameNTitleLabel; }
    engine::Sprite* GetVipSprite() const { return m_pVipSprite; }
    CProgressBarSprite* GetLevelProgressBar() const { return m_pLevelProgressBar; }
    CHitZone* GetProfileMenuZone() const { return m_pProfileMenuZone; }
    CHitZone* GetOpenShopZone() const { return m_pOpenShopZone; }
    CClipNode* GetBuyChipLayer() const { return m_pBuyChipLayer; }
    CClipNode* GetOnSaleLayer() const { return m_pOnSaleLayer; }
    CTimerLabel* GetOnSaleTimerLabel() const { return m_pOnSaleTimerLabel; }

protected:
    void ShowSale(bool onSale);

    // The class declares no constructor, so these null initialisers are what gives the pointers a
    // defined value before the nodes are assigned. Keep one on any pointer added here.
    engine::Label* m_pNameNTitleLabel = nullptr;
    // Unlike the labels around it, this one has no getter, so only this class and its subclasses
    // can reach it.
    engine::Label* m_pTitleLabel = nullptr;
    engine::Label* m_pNameLabel = nullptr;
    engine::Label* m_pLevelLabel = nullptr;
    engine::Label* m_pChipLabel = nullptr;
    engine::Label* m_pGoldLabel = nullptr;
    engine::Label* m_pLikeLabel = nullptr;
    CProgressBarSprite* m_pLevelProgressBar = nullptr;
    CHitZone* m_pProfileMenuZone = nullptr;
    CProfilePicSprite* m_pProfilePicSprite = nullptr;
    engine::Sprite* m_pVipSprite = nullptr;
    CTimerLabel* m_pOnSaleTimerLabel = nullptr;
    CHitZone* m_pOpenShopZone = nullptr;
    CClipNode* m_pBuyChipLayer = nullptr;
    CClipNode* m_pOnSaleLayer = nullptr;
    engine::Sprite* m_pOnSaleTimerBg = nullptr;
};

CProfileMenuLayerAbstract* CreateProfileMenuLayer();

} // namespace ui
} // namespace QVTemplate
