/*
 * Declares a data action that carries its inputs and its results in one object. The Facebook
 * request id, sender id and item id are set by the constructor and go out through PopulateRequest;
 * the gift name and count come in through ProcessResponse.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace server {

// item/claim_gift: claims the gift another player sent with a Facebook request.
class CActionClaimGift : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionClaimGift(const std::string& fbRequestId, const long long& fromPid, int iid);
    ~CActionClaimGift() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetFromPid() const { return m_llFromPid; }
    virtual long long GetFromPid() { return m_llFromPid; }
    virtual std::string GetFbRequestId() const { return m_strFbRequestId; }
    virtual std::string GetFbRequestId() { return m_strFbRequestId; }
    virtual int GetiItemId() const { return m_iItemId; }
    virtual int GetiItemId() { return m_iItemId; }
    virtual std::string GetGiftname() const { return m_strGiftName; }
    virtual std::string GetGiftname() { return m_strGiftName; }
    // Stays 0 until ProcessResponse has stored the reply's gift_count, so a 0 read earlier says
    // nothing about the gifts left.
    virtual int GetRemainCount() const { return m_iRemainCount; }
    virtual int GetRemainCount() { return m_iRemainCount; }

private:
    long long m_llFromPid;
    std::string m_strFbRequestId;
    int m_iItemId;
    std::string m_strGiftName;
    int m_iRemainCount;
};

} // namespace server
} // namespace QVTemplate
