/*
 * Declares the snapshot object for a table, in which seat order and players are kept apart: a
 * vector for the order and a map keyed by player id.
 */
#pragma once
#include "blackjack/storage/CBJPlayer.h"
#include "DIDoruduzorOru/common/CJsonObject.h"

#include <Poco/SharedPtr.h>
#include <map>
#include <vector>

namespace blackjack {
namespace transaction {

// Snapshot of a table: counts, seats and players.
class CBJTableStatus : public DIDoruduzorOru::common::CJsonObject
{
public:
    typedef std::vector<long long> SeatOrderList;

    CBJTableStatus();
    ~CBJTableStatus() override;

    // Overridden because the seat order is read by hand, before the bound attributes.
    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    virtual void SetPlayCount(const int& value);
    virtual const int& GetPlayCount() const;
    virtual int& GetPlayCount();
    virtual void SetViewCount(const int& value);
    virtual const int& GetViewCount() const;
    virtual int& GetViewCount();
    // Returns a copy, so edits to it do not reach the snapshot.
    virtual SeatOrderList GetSeatOrderList() const;
    virtual SeatOrderList GetSeatOrderList();

private:
    void AddPlayer(const Poco::SharedPtr<storage::CBJPlayer>& player);
    Poco::SharedPtr<storage::CBJPlayer> MakePlayer();

    int m_iPlayCount;
    int m_iViewCount;
    SeatOrderList m_vSeatOrderList;
    std::map<long long, Poco::SharedPtr<storage::CBJPlayer>> m_mapPlayers;
};

} // namespace transaction
} // namespace blackjack
