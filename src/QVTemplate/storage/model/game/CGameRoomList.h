#pragma once
#include <json/json.h>

namespace QVTemplate {
namespace storage {

// The room-list JSON as the lobby hands it on: gamble id text -> array of room objects.
class CGameRoomList
{
public:
    CGameRoomList() {}
    virtual ~CGameRoomList() {}
    virtual void SetResponse(const Json::Value& response) { m_response = response; }
    virtual Json::Value GetResponse() const { return m_response; }
    virtual Json::Value GetResponse() { return m_response; }

private:
    Json::Value m_response;
};

} // namespace storage
} // namespace QVTemplate
