/*
 * Converts the status number of a reply into the enum and logs its name.
 */
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"

namespace QVTemplate { namespace storage {

bool CGetInfoUserFriendStatus::ProcessResponse(Json::Value& member)
{
    // Such a reply counts as processed and leaves the earlier status in place.
    if (!member.isObject() || !member.isMember("status"))
        return true;
    static const char* const kNames[] = {"eFRIENDSTATUS_UNKNOWN", "eFRIENDSTATUS_NOT_FRIEND", "eFRIENDSTATUS_FRIEND",
                                         "eFRIENDSTATUS_AWAITING"};
    const int status = member["status"].asInt();
    // Numbers outside 0 to 2 become unknown, which also keeps the name lookup in bounds: 2 gives
    // index 3, while 5 becomes -1 and gives index 0.
    m_eStatus = (status >= eFRIENDSTATUS_NOT_FRIEND && status <= eFRIENDSTATUS_AWAITING) ? static_cast<EFriendStatus>(status)
                                                                                          : eFRIENDSTATUS_UNKNOWN;
    WriteLine(std::string("check friend status : ") + kNames[m_eStatus + 1]);
    return true;
}

}} // namespace QVTemplate::storage
