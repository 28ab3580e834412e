/*
 * Supplies the non-template helpers shared by the getinfo queries: reading a table identity,
 * checking for an array, writing a line and building parameters.
 */
#include "QVTemplate/storage/getinfo/GetInfoReader.h"
#include <iostream>
#include "QVTemplate/storage/model/game/CPlaying.h"

namespace QVTemplate { namespace storage {

CPlaying ReadPlaying(const Json::Value& node)
{
    CPlaying playing;
    // isObject comes first because jsoncpp does not accept isMember on an array or a string.
    if (node.isObject() && node.isMember("playing") && !node["playing"].isNull())
    {
        TRecordReader<CPlaying>(node["playing"], playing)
            .Int("gamble_id", &CPlaying::SetGamebleId)
            .Int("room_id", &CPlaying::SetRoomId)
            .Int64("table_id", &CPlaying::SetTableId); // table ids are 64-bit end to end
    }
    return playing;
}

bool IsListReply(const Json::Value& member, EListCheck check)
{
    if (member.isArray())
        return true;
    if (check == eLISTCHECK_REPORT)
        WriteLine("%s:%s:%d: response is not an array");
    // Quiet and refuse look alike here; RefusedListResult later turns them into true and false.
    return false;
}

void WriteLine(const std::string& text)
{
    std::cout << text << std::endl;
}

Json::Value IdArray(const std::vector<int>& ids)
{
    // The explicit array type makes empty ids go out as [] instead of null.
    Json::Value array(Json::arrayValue);
    for (int id : ids)
        array.append(id);
    return array;
}

Json::Value OneParam(const char* key, const Json::Value& value)
{
    Json::Value params(Json::objectValue);
    params[key] = value;
    return params;
}

}} // namespace QVTemplate::storage
