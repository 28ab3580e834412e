/*
 * Puts navigation buttons and two count badges on a layer whose look comes from a layout file. The
 * layout loader asks the bar for its handlers and gives it its nodes, after which Init shows the
 * current counts. From then on the owner calls the refresh methods when counts change and the
 * setters to turn buttons on or off. Most methods are virtual, so a derived bar can change what a
 * button does and keep the loading as it is.
 */
#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/layout/LayerLoader.h"

#include <string>

namespace engine
{
class Sprite;
}

namespace QVTemplate
{
namespace ui
{

class CLabel;
class CMenuItemImage;

// The bar of eight buttons at the bottom of every lobby screen: four switch scenes, three queue a
// popup, one only clicks; two badges count friend requests and friends playing now.
class CCommonMenuLayerAbstract : public CBaseLayer,
                                 public controller::IStandardViewEvent,
                                 public TNodeBindable<CCommonMenuLayerAbstract, engine::LayerLoader>
{
public:
    // One path shared by all bars, not a setting of a single bar.
    static std::string s_strCCBPath;

    // Only clears the pointers; the bar has no nodes until Init has succeeded.
    CCommonMenuLayerAbstract();
    ~CCommonMenuLayerAbstract() override;

    // Sends the lowercase init to the virtual Init, so both entry points run the same setup,
    // including a derived class's version.
    bool init() override { return Init(); }
    bool Init() override;
    virtual void RefreshUserFriendRequestCnt();
    virtual void RefreshUserFriendOnlineCnt();

    virtual void SetHomeBtnEnabled(bool enabled);
    virtual void SetFriendBtnEnabled(bool enabled);
    virtual void SetGiftBtnEnabled(bool enabled);
    virtual void SetRankingBtnEnabled(bool enabled);
    virtual void SetSettingBtnEnabled(bool enabled);
    virtual void SetMoreGameBtnEnabled(bool enabled);
    virtual void SetOnlineFriendBtnEnabled(bool enabled);
    virtual void SetVIPStatusBtnEnabled(bool enabled);

    // The getters lend the pointer: the bar keeps its own reference, and a caller that needs the
    // node for longer must retain it. Null means the layout had no such node.
    virtual CMenuItemImage* GetHomeBtn() const { return m_pHomeBtn; }
    virtual CMenuItemImage* GetFriendBtn() const { return m_pFriendBtn; }
    virtual CMenuItemImage* GetGiftBtn() const { return m_pGiftBtn; }
    virtual CMenuItemImage* GetRankingBtn() const { return m_pRankingBtn; }
    virtual CMenuItemImage* GetSettingBtn() const { return m_pSettingBtn; }
    virtual CMenuItemImage* GetMoreGameBtn() const { return m_pMoreGameBtn; }
    virtual CMenuItemImage* GetOnlineFriendBtn() const { return m_pOnlineFriendBtn; }
    virtual CMenuItemImage* GetVIPStatusBtn() const { return m_pVIPStatusBtn; }
    engine::Sprite* GetUserFriendRequestCntSprite() const { return m_pUserFriendRequestCntSprite; }
    CLabel* GetUserFriendRequestCntLabel() const { return m_pUserFriendRequestCntLabel; }
    engine::Sprite* GetUserFriendOnlineCntSprite() const { return m_pUserFriendOnlineCntSprite; }
    CLabel* GetUserFriendOnlineCntLabel() const { return m_pUserFriendOnlineCntLabel; }

    // The layout reaches these handlers by name. A new one needs an entry in the table in
    // onResolveMenuItemSelector, while an override of an existing one does not.
    virtual void OnHomeBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnFriendBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnGiftBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnRankingBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnSettingBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnMoreGameBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnOnlineFriendBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnVIPStatusBtnPressed(engine::Object* sender, unsigned int tag);
    void OnPopupEvent(std::string popupTag, int button) override;

    // This and onAssignMember are called while the layout loads, before Init has returned, so they
    // must not rely on members bound later.
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

private:
    void ShowCount(int count, engine::Sprite* badge, CLabel* label);

    // Null until the layout is loaded, and then held until the destructor releases them.
    CMenuItemImage* m_pHomeBtn;
    CMenuItemImage* m_pFriendBtn;
    CMenuItemImage* m_pGiftBtn;
    CMenuItemImage* m_pRankingBtn;
    CMenuItemImage* m_pSettingBtn;
    CMenuItemImage* m_pMoreGameBtn;
    CMenuItemImage* m_pOnlineFriendBtn;
    CMenuItemImage* m_pVIPStatusBtn;
    // Each sprite is the badge and the label after it the number; ShowCount updates the two as a
    // pair.
    engine::Sprite* m_pUserFriendRequestCntSprite;
    CLabel* m_pUserFriendRequestCntLabel;
    engine::Sprite* m_pUserFriendOnlineCntSprite;
    CLabel* m_pUserFriendOnlineCntLabel;
};

// The template's bar: CBaseLayer::MakeLayer for CCommonMenuLayerAbstract.
CCommonMenuLayerAbstract* CreateCommonMenuLayer();

} // namespace ui
} // namespace QVTemplate
