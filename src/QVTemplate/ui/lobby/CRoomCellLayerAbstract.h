#pragma once
#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate
{
namespace ui
{

// One room of the room list; pressing it opens the room. So far only the room it holds; the room
// selection screens complete it.
class CRoomCellLayerAbstract : public CBaseLayer
{
public:
    virtual void SetGameRoom(const storage::CGameRoomPtr& room) { m_spRoom = room; }
    // A new counted reference to the cell's room (null when none).
    virtual storage::CGameRoomPtr GetGameRoom() const { return m_spRoom; }

private:
    storage::CGameRoomPtr m_spRoom;
};

} // namespace ui
} // namespace QVTemplate
