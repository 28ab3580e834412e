#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"
#include "QVTemplate/storage/store/GiftItemLookup.h"

namespace QVTemplate { namespace storage {

namespace {

// By the JSON library's rules (null counts as 0), and only what fits in 64 bits.
bool IsPid(const Json::Value& pid)
{
    return pid.isConvertibleTo(Json::intValue) || pid.isInt64();
}

} // namespace

bool CWSGameActionSendGift::ProcessResponse(Json::Value& reply)
{
    // Read only: looking a member up must not add it to the caller's message.
    const Json::Value& message = reply;
    if (!ReadInt64(message, "frm_pid", m_llFromPid) || !ReadInt64(message, "iid", m_llItemId) ||
        !ReadInt(message, "dur", m_iDuration))
        return false;
    m_iAnimationMode = GetGiftItem(static_cast<int>(m_llItemId))->GetAnimationMode();
    const Json::Value& to = message["to_pid"];
    if (to.isArray())
    {
        for (const Json::Value& pid : to)
        {
            if (IsPid(pid))
                AddToPid(pid.asInt64());
            else
                WriteLine("Unable to convert value to Int64 in CWSGameActionSendGift");
        }
        return true;
    }
    if (to.isNumeric())
    {
        // A number past the 64-bit range names nobody; the gift itself still reads.
        if (IsPid(to))
            AddToPid(to.asInt64());
        else
            WriteLine("Unable to convert value to Int64 in CWSGameActionSendGift");
        return true;
    }
    return false;
}

}} // namespace QVTemplate::storage
