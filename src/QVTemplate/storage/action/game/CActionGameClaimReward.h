/*
 * Keeps the claim for one hand together with what the server answers. The claim values are set by
 * the constructor and have no setters, so a different claim needs a new action. ProcessResponse
 * fills the reply fields, whose getters return 0 until then, and its result tells whether they can
 * be relied on.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/claim_reward: claims the winnings of a finished hand; "game_id" is sent whatever its value.
class CActionGameClaimReward : public QVTemplate::server::CQVServerDataAction
{
public:
    // Here gameId comes before pid, the reverse of the order in the become_player and
    // become_viewer constructors; both have the same type, so a swap would compile.
    CActionGameClaimReward(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& pid, const long long& chip, int exp, int win, const long long& sn);
    ~CActionGameClaimReward() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual int GetGambleId() const { return m_iGambleId; }
    virtual int GetGambleId() { return m_iGambleId; }
    virtual int GetRoomId() const { return m_iRoomId; }
    virtual int GetRoomId() { return m_iRoomId; }
    virtual long long GetTableId() const { return m_llTableId; }
    virtual long long GetTableId() { return m_llTableId; }
    virtual long long GetGameId() const { return m_llGameId; }
    virtual long long GetGameId() { return m_llGameId; }
    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }
    virtual long long GetChip() const { return m_llChip; }
    virtual long long GetChip() { return m_llChip; }
    virtual int GetExp() const { return m_iExp; }
    virtual int GetExp() { return m_iExp; }
    virtual int GetWin() const { return m_iWin; }
    virtual int GetWin() { return m_iWin; }
    // Game ids are 64-bit, as in the table's own stream.
    virtual long long GetNextGameId() const { return m_llNextGameId; }
    virtual long long GetNextGameId() { return m_llNextGameId; }
    virtual int GetLevel() const { return m_iLevel; }
    virtual int GetLevel() { return m_iLevel; }
    virtual long long GetGameTransId() const { return m_llGameTransId; }
    virtual long long GetGameTransId() { return m_llGameTransId; }
    // Gives the sn from the reply, not the one passed to the constructor, which has no getter.
    virtual long long GetRequestSn() const { return m_llRequestSn; }
    virtual long long GetRequestSn() { return m_llRequestSn; }

private:
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llGameId;
    long long m_llPid;
    long long m_llChip;
    int m_iExp;
    int m_iWin;
    // Written by ProcessResponse and not part of the request, as is the level.
    long long m_llNextGameId;
    int m_iLevel;
    // Stays as constructed and is sent only when it is 0 or more; the sn of a reply goes to
    // m_llRequestSn instead.
    long long m_llSn;
    long long m_llGameTransId;
    long long m_llRequestSn;
};

} // namespace storage
} // namespace QVTemplate
