#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// The room list, kept as the raw reply for the static-data store.
class CGetInfoRoomList : public TGetInfo<CGetInfoRoomList>
{
public:
    inline static const std::string NAME{"room_list"};

    CGetInfoRoomList();
    explicit CGetInfoRoomList(int gambleId) : m_gambleIds{gambleId} {}
    explicit CGetInfoRoomList(std::vector<int> gambleIds) : m_gambleIds(std::move(gambleIds)) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Json::Value, Response, m_jResponse)
    Json::Value RequestParams() const;

private:
    std::vector<int> m_gambleIds;
    Json::Value m_jResponse;
};

}} // namespace QVTemplate::storage
