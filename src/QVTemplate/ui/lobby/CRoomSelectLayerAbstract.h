#pragma once
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/storage/model/game/CGameRoomList.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; class CLobbyControllerAbstract; } }

namespace QVTemplate { namespace ui {

class CButton;
class CHitZone;
class CLabel;
class CMenuItemImage;
class CRoomCellLayerAbstract;

// The lobby's room list in one game mode: 2 the sit-and-go rooms, any other mode the normal
// rooms (the fast-table rooms while the fast game speed is on). It fills the placeholders of its
// layout (children of "AllRoomCellLayer" tagged 1, 2, ...) with room cells from the lobby's room
// list each time it comes on stage, beside the auto buy-in (601) and fast-table (602) options and
// the play-with-friends button.
class CRoomSelectLayerAbstract : public CBaseLayer
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::AutoPtr<storage::CGameRoom>>> CGameRoomVectorPtr;

    static constexpr int kSitAndGoMode = 2;

    // A layer initialised in the mode, under deferred release, or null.
    static CRoomSelectLayerAbstract* MakeLayer(int mode);

    CRoomSelectLayerAbstract();
    ~CRoomSelectLayerAbstract() override;

    using CBaseLayer::Init;
    virtual bool Init(int mode);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual void SetGameMode(const int& mode) { m_iGameMode = mode; }
    virtual const int& GetGameMode() const { return m_iGameMode; }
    virtual int& GetGameMode() { return m_iGameMode; }
    virtual const CMenuItemImage* GetAutoBuyInBox() const { return m_pAutoBuyInBox; }
    virtual CMenuItemImage* GetAutoBuyInBox() { return m_pAutoBuyInBox; }
    virtual const CMenuItemImage* GetFastTableBox() const { return m_pFastTableBox; }
    virtual CMenuItemImage* GetFastTableBox() { return m_pFastTableBox; }
    // A mode above 0 replaces the stored one.
    virtual void RefreshRoomList(int mode);
    virtual void SetRoomVector(Poco::SharedPtr<storage::CGameRoomList> list);
    virtual CRoomCellLayerAbstract* CreateRoomCellLayer(Poco::AutoPtr<storage::CGameRoom> room);
    virtual void OnFriendBtnPressed(engine::Object* sender, unsigned int events);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void SetAutoBuyInVisible(bool visible);
    virtual void SetFastTableVisible(bool visible);

    controller::IStandardViewEvent* GetStardardViewEventListener() const { return m_pListener; }
    const CGameRoomVectorPtr& GetRoomVector() const { return m_spRoomVector; }
    int GetRefreshCount() const { return m_iRefreshCount; }

    void onEnter() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    // The lobby controller of the main menu scene this layer is on (or of the running scene).
    Poco::AutoPtr<controller::CLobbyControllerAbstract> LobbyController();

    std::string m_strCCBPath;
    int m_iGameMode;
    CGameRoomVectorPtr m_spRoomVector;
    engine::Layer* m_pAllRoomCellLayer;
    CButton* m_pFriendBtn;
    CLabel* m_pRoomTitleLabel;
    engine::Layer* m_pAutoBuyInLayer;
    CHitZone* m_pAutoBuyInHitZone;
    CMenuItemImage* m_pAutoBuyInBox;
    engine::Layer* m_pFastTableLayer;
    CHitZone* m_pFastTableHitZone;
    CMenuItemImage* m_pFastTableBox;
    controller::IStandardViewEvent* m_pListener; // not owned
    int m_iRefreshCount;
};

// The default of the main menu scene's hook: CRoomSelectLayerAbstract::MakeLayer(mode).
CRoomSelectLayerAbstract* CreateRoomSelectLayer(int mode);

}} // namespace QVTemplate::ui
