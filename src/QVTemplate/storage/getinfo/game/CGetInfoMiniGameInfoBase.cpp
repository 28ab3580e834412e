/*
 * Expands one mini-game reply into a record for each entry of "setting". The ticket value and the
 * cell list belong to the whole reply and are repeated in every record, while levels and rewards
 * come from the entry.
 */
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"

namespace QVTemplate { namespace storage {

bool CGetInfoMiniGameInfoBase::ProcessResponse(Json::Value& member)
{
    // Lookups through a const reference do not insert a null member when the key is absent.
    const Json::Value& reply = member;
    bool ok = false;
    const int ticket = utils::JsonUtil::GetInt(member, "ticket", ok);
    if (!reply.isMember("setting") || !reply["setting"].isArray())
    {
        WriteLine("MiniGameInfo :: setting is missing");
        // Without settings the reply still counts as processed, and no record is added.
        return true;
    }
    Json::Value cells = reply["list"];
    for (Json::Value& setting : member["setting"])
    {
        Poco::SharedPtr<CMiniGame> game(new CMiniGame);
        game->SetMiniGameId(m_eMiniGameId);
        game->SetTicket(ticket);
        TRecordReader<CMiniGame>(setting, *game)
            .Int("min_lvl", &CMiniGame::SetMinLevel)
            .Int("max_lvl", &CMiniGame::SetMaxLevel);
        if (cells.isArray())
        {
            game->ProcessCells(cells);
            game->SetJCells(cells);
        }
        // A setting without rewards is logged but its record is still added.
        if (setting.isMember("rewards") && setting["rewards"].isArray())
        {
            game->ProcessRewards(setting["rewards"]);
            game->SetJRewards(setting["rewards"]);
        }
        else
            WriteLine("MiniGameInfo :: rewards is missing");
        m_pMiniGameList->push_back(game);
    }
    return true;
}

}} // namespace QVTemplate::storage
