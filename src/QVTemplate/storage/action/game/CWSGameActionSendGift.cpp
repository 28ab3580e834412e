#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"

namespace QVTemplate { namespace storage {

bool CWSGameActionSendGift::ProcessResponse(Json::Value& message)
{
    if (!ReadInt64(message, "frm_pid", m_llFromPid) || !ReadInt64(message, "iid", m_llItemId) ||
        !ReadInt(message, "dur", m_iDuration))
        return false;
    m_iAnimationMode = GetGiftItem(static_cast<int>(m_llItemId))->GetAnimationMode();
    const Json::Value& to = message["to_pid"];
    if (to.isArray())
    {
        for (const Json::Value& pid : to)
        {
            if (pid.isConvertibleTo(Json::intValue) || pid.isInt64() || pid.isUInt64())
                AddToPid(pid.asInt64());
            else
                WriteLine("Unable to convert value to Int64 in CWSGameActionSendGift");
        }
        return true;
    }
    if (to.isNumeric())
    {
        AddToPid(to.asInt64());
        return true;
    }
    return false;
}

}} // namespace QVTemplate::storage
