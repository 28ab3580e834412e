#pragma once
#include <Poco/SharedPtr.h>

#include <vector>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/ui/lobby/CPlayWithFriendsPopupAbstract.h"
#include "QVTemplate/ui/lobby/CRoomCellLayerAbstract.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine { class Layer; }

namespace QVTemplate { namespace controller {

// The play-with-friends popup over the rooms of the room list: the rooms as popup cells from the
// top down, and a pressed room entered through the lobby with the table mode of the radio
// buttons (friends only, by invitation, or an open table).
class CRoomSelectPopupControllerAbstract : public CBasePopupController,
                                           public IStandardViewEvent,
                                           public engine::ScrollViewDelegate
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::AutoPtr<storage::CGameRoom>>> CGameRoomListPtr;
    typedef ui::CRoomCellLayerAbstract* (*FpRoomCellLayer)(Poco::AutoPtr<storage::CGameRoom> room,
                                                           ui::CRoomCellLayerAbstract::EType type);
    // How a table is entered: a table chosen in the lobby, or one of the two private modes.
    enum ETableMode
    {
        eTABLE_MODE_NORMAL = 0,
        eTABLE_MODE_FRIENDS_ONLY = 1,
        eTABLE_MODE_INVITATION = 2,
    };
    // Row spacing of the list.
    static constexpr float kRowGap = 3;

    // The popup's cells; a game may install its own at launch.
    static FpRoomCellLayer s_fpRoomCellLayer;

    explicit CRoomSelectPopupControllerAbstract(const CGameRoomListPtr& rooms);
    ~CRoomSelectPopupControllerAbstract() override;

    // False (nothing shown) when the popup cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    virtual ui::CPlayWithFriendsPopupAbstract* CreatePlayWithFriendsPopup();

    const CGameRoomListPtr& GetRooms() const { return m_spRooms; }
    ETableMode GetTableMode() const { return m_eTableMode; }
    ui::CPlayWithFriendsPopupAbstract* GetPopup() const { return m_popup.Get(); }
    engine::Layer* GetContainer() const { return m_pContainer; }

protected:
    void RefreshRoomList();

    ETableMode m_eTableMode;
    CGameRoomListPtr m_spRooms;
    TPopupView<ui::CPlayWithFriendsPopupAbstract> m_popup;
    engine::Layer* m_pContainer;      // owned by the scroll view
    engine::ScrollView* m_pScrollView; // the popup's, held
};

}} // namespace QVTemplate::controller
