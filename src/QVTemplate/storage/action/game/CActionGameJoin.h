/*
 * Collects what is needed to sit down at a table and what the server answers. The ids and the join
 * flag come in through the constructor, and a buy-in can be set before PopulateRequest.
 * ProcessResponse then fills the game id, the transaction id, the virtual pid and the seat order.
 */
#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// game/join_game: takes a seat at a table.
class CActionGameJoin : public CActionGameBase
{
public:
    CActionGameJoin(int gambleId, int roomId, const long long& tableId, bool join);
    ~CActionGameJoin() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // Writes this class's own field, the one GetGameId reads and the reply overwrites; the
    // inherited m_llGameId is not touched here.
    void SetGameId(const long long& id) override { m_llJoinGameId = id; }
    virtual void SetBuyInAmount(const long long& v) { m_llBuyInAmount = v; }
    virtual long long GetBuyInAmount() const { return m_llBuyInAmount; }
    virtual long long GetBuyInAmount() { return m_llBuyInAmount; }
    virtual long long GetGameId() const { return m_llJoinGameId; }
    virtual long long GetGameId() { return m_llJoinGameId; }
    virtual long long GetGameTransId() const { return m_llGameTransId; }
    virtual long long GetGameTransId() { return m_llGameTransId; }
    virtual long long GetVirtaulPid() const { return m_llVirtualPid; }
    virtual long long GetVirtaulPid() { return m_llVirtualPid; }
    // Gives a copy, in the order of the reply's array.
    virtual std::vector<long long> GetSeatOrderList() const { return m_vecSeatOrder; }
    virtual std::vector<long long> GetSeatOrderList() { return m_vecSeatOrder; }
    virtual void SetGameTransId(const long long& v) { m_llGameTransId = v; }
    virtual void SetVirtaulPid(const long long& v) { m_llVirtualPid = v; }
    // Turns negative ids into 0, so the list holds no value below 0: -5 is stored as 0, 17 as 17.
    void AddSeatOrder(const long long& pid) { m_vecSeatOrder.push_back(pid > 0 ? pid : 0); }

private:
    // When true the request carries "ja" as 1; when false it has no such member from this class.
    bool m_bJoin;
    long long m_llBuyInAmount;
    long long m_llJoinGameId;
    long long m_llGameTransId;
    long long m_llVirtualPid;
    std::vector<long long> m_vecSeatOrder;
};

} // namespace storage
} // namespace QVTemplate
