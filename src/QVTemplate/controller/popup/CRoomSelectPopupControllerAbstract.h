#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/storage/model/game/CGameRoom.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace controller
{

// The play-with-friends room popup over the rooms of the room list. Until its own screen lands it
// shows a message popup naming it.
class CRoomSelectPopupControllerAbstract : public CGenericPopupController
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::AutoPtr<storage::CGameRoom>>> CGameRoomListPtr;
    // How a table is entered: a table chosen in the lobby, or one of the two private modes.
    enum ETableMode
    {
        eTABLE_MODE_NORMAL = 0,
        eTABLE_MODE_FRIENDS_ONLY = 1,
        eTABLE_MODE_INVITATION = 2,
    };

    explicit CRoomSelectPopupControllerAbstract(const CGameRoomListPtr& rooms);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    const CGameRoomListPtr& GetRooms() const { return m_spRooms; }

private:
    CGameRoomListPtr m_spRooms;
};

} // namespace controller
} // namespace QVTemplate
