#pragma once
#include "QVTemplate/storage/model/popup/CPopupInfo.h"
#include "QVTemplate/storage/model/game/CTpRoom.h"

namespace QVTemplate { namespace storage {

// Which buttons the table's in-game menu offers.
enum EMenuPopupButtonMode
{
    eMENUPOPUPBUTTONMODE_DEFAULT = 0,
};

// The table's in-game menu: the kind of room and the buttons it offers.
class CInGameMenuPopupInfo : public CPopupInfo
{
public:
    ~CInGameMenuPopupInfo() override = default;
    QV_RECORD_GETTERS(CTpRoom::ERoomType, RoomType, m_eRoomType)
    QV_RECORD_ACCESSORS(EMenuPopupButtonMode, MenuPopupButtonMode, m_eMenuPopupButtonMode)
    // Takes a room type number of the room list (1, 2, 3 give 0, 1, 2); any other number keeps
    // the stored type. The room type is an int, so this is its only setter.
    virtual void SetRoomType(int roomListType)
    {
        if (roomListType >= 1 && roomListType <= 3)
            m_eRoomType = roomListType - 1;
    }

private:
    CTpRoom::ERoomType m_eRoomType = 0;
    EMenuPopupButtonMode m_eMenuPopupButtonMode = eMENUPOPUPBUTTONMODE_DEFAULT;
};

}} // namespace QVTemplate::storage
