/*
 * Fills a table snapshot in two steps: Map reads the seat order itself, then the inherited mapping
 * works from the bound attributes for the two counts and the player list. For players, MakePlayer
 * supplies a new object and AddPlayer files it under its id.
 */
#include "blackjack/transaction/model/CBJTableStatus.h"

#include "blackjack/transaction/BJSeatOrder.h"

namespace blackjack {
namespace transaction {

CBJTableStatus::CBJTableStatus() : m_iPlayCount(0), m_iViewCount(0)
{
    AddAttribute<CBJTableStatus, int>(this, "play_cnt", &CBJTableStatus::SetPlayCount);
    AddAttribute<CBJTableStatus, int>(this, "view_cnt", &CBJTableStatus::SetViewCount);
    AddArrayAttribute<CBJTableStatus, Poco::SharedPtr<storage::CBJPlayer>>(
        this, "player_list", &CBJTableStatus::AddPlayer, &CBJTableStatus::MakePlayer, true);
}

CBJTableStatus::~CBJTableStatus() = default;

DIDoruduzorOru::common::CResult CBJTableStatus::Map(const Json::Value& json)
{
    // A key lookup on an array or scalar trips jsoncpp's type check, so such input goes straight
    // to the base mapping, which supplies the result.
    if (json.isObject())
        ReadSeatOrder(json["seat_order"], m_vSeatOrderList);
    return CJsonObject::Map(json);
}

void CBJTableStatus::AddPlayer(const Poco::SharedPtr<storage::CBJPlayer>& player)
{
    // Null players are dropped, and a later entry with the same id replaces the earlier one, so
    // the map can hold fewer players than the list had.
    if (player)
        m_mapPlayers[player->GetPlayerId()] = player;
}

Poco::SharedPtr<storage::CBJPlayer> CBJTableStatus::MakePlayer()
{
    return Poco::SharedPtr<storage::CBJPlayer>(new storage::CBJPlayer());
}

void CBJTableStatus::SetPlayCount(const int& value) { m_iPlayCount = value; }
const int& CBJTableStatus::GetPlayCount() const { return m_iPlayCount; }
int& CBJTableStatus::GetPlayCount() { return m_iPlayCount; }
void CBJTableStatus::SetViewCount(const int& value) { m_iViewCount = value; }
const int& CBJTableStatus::GetViewCount() const { return m_iViewCount; }
int& CBJTableStatus::GetViewCount() { return m_iViewCount; }
CBJTableStatus::SeatOrderList CBJTableStatus::GetSeatOrderList() const { return m_vSeatOrderList; }
CBJTableStatus::SeatOrderList CBJTableStatus::GetSeatOrderList() { return m_vSeatOrderList; }

} // namespace transaction
} // namespace blackjack
