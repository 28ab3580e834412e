/*
 * Describes one chat room query: the key and mode go in through a constructor, and the reply fills
 * the room fields through private setters. Until then the room id and port are 0 and the strings
 * empty.
 */
#pragma once
#include "QVTemplate/storage/model/game/EChatroomMode.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Where a chat room is and the token to enter it (a credential: never logged).
class CGetInfoChatroomInfo : public TGetInfo<CGetInfoChatroomInfo>
{
public:
    inline static const std::string NAME{"chatroom_info"};

    CGetInfoChatroomInfo() : CGetInfoChatroomInfo(0ull, eCHATROOMMODE_DEFAULT) {}
    explicit CGetInfoChatroomInfo(const unsigned long long& key) : CGetInfoChatroomInfo(key, eCHATROOMMODE_DEFAULT) {}
    // The other two constructors end here, so m_bHasKey is derived from the key in one place.
    CGetInfoChatroomInfo(const unsigned long long& key, EChatroomMode mode) : m_bHasKey(key != 0), m_ullKey(key), m_eMode(mode) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(Json::Value, Response, m_jResponse)
    QV_RECORD_GETTERS(long long, RoomId, m_llRoomId)
    QV_RECORD_GETTERS(std::string, Token, m_strToken)
    QV_RECORD_GETTERS(std::string, Host, m_strHost)
    QV_RECORD_GETTERS(int, Port, m_iPort)
    Json::Value RequestParams() const;

private:
    // The const reference parameter is required: TRecordReader deduces the value type from that
    // exact setter form.
    void SetRoomId(const long long& v) { m_llRoomId = v; }
    void SetToken(const std::string& v) { m_strToken = v; }
    void SetHost(const std::string& v) { m_strHost = v; }
    void SetPort(const int& v) { m_iPort = v; }

    // The whole reply, entry token included, so the rule against logging covers it too.
    Json::Value m_jResponse;
    bool m_bHasKey;
    unsigned long long m_ullKey;
    long long m_llRoomId = 0;
    std::string m_strToken;
    std::string m_strHost;
    int m_iPort = 0;
    EChatroomMode m_eMode;
};

}} // namespace QVTemplate::storage
