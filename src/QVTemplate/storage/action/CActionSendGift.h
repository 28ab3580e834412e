/*
 * Keeps the gift item, the receiving player ids and an optional identity for the request, plus the
 * gtid from the reply. The identity is held by shared pointer, so what ProcessResponse writes to
 * its player reaches every other holder of that identity; a null pointer leaves the table members
 * out of the request.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>
#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// item/gift: sends one gift item to one or more players, at a table or outside one.
class CActionSendGift : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionSendGift(int iid, const std::vector<long long>& pids, const Poco::SharedPtr<CInGameIdentity>& identity);
    CActionSendGift(const CActionSendGift& other);
    ~CActionSendGift() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetIid(const int& v) { m_iIid = v; }
    virtual int GetIid() const { return m_iIid; }
    virtual int GetIid() { return m_iIid; }
    virtual void SetPlayerIdVector(const std::vector<long long>& v) { m_vecPids = v; }
    // Returns a copy of the whole list; changes to it need SetPlayerIdVector to reach the request.
    virtual std::vector<long long> GetPlayerIdVector() const { return m_vecPids; }
    virtual std::vector<long long> GetPlayerIdVector() { return m_vecPids; }
    virtual void SetInGameIdentity(const Poco::SharedPtr<CInGameIdentity>& v) { m_spIdentity = v; }
    // Copies the pointer and not the object, so the caller and the action then share one identity.
    virtual Poco::SharedPtr<CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }
    virtual Poco::SharedPtr<CInGameIdentity> GetInGameIdentity() { return m_spIdentity; }
    virtual void SetGameTransId(const long long& v) { m_llGameTransId = v; }
    virtual long long GetGameTransId() const { return m_llGameTransId; }
    virtual long long GetGameTransId() { return m_llGameTransId; }

private:
    int m_iIid;
    std::vector<long long> m_vecPids;
    Poco::SharedPtr<CInGameIdentity> m_spIdentity;
    // Starts at -1, since 0 counts as a valid value in ProcessResponse.
    long long m_llGameTransId;
};

} // namespace storage
} // namespace QVTemplate
