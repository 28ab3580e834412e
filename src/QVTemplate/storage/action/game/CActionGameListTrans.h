/*
 * Describes a transaction query by its type, an identity and a transaction id, all set at
 * construction. The type decides how the id is labelled in the request, so the two must belong
 * together.
 */
#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

#include <Poco/SharedPtr.h>
#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/list_player_txn, list_table_txn, list_game_txn: game transactions by the seated player's,
// the table's or the game's transaction id.
class CActionGameListTrans : public CActionGameBase
{
public:
    enum EListTransType
    {
        eLIST_PLAYER_TXN = 0,
        eLIST_TABLE_TXN = 1,
        eLIST_GAME_TXN = 2,
    };
    static std::string EListTransTypeToString(EListTransType type);

    CActionGameListTrans(EListTransType type, const Poco::SharedPtr<CInGameIdentity>& identity, const long long& transId);
    ~CActionGameListTrans() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    // Hands out the shared object itself, not a copy.
    virtual Poco::SharedPtr<CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }
    virtual Poco::SharedPtr<CInGameIdentity> GetInGameIdentity() { return m_spIdentity; }

private:
    EListTransType m_eType;
    // Shared with the caller and read only when PopulateRequest runs, so changes made to it before
    // then show up in the request.
    Poco::SharedPtr<CInGameIdentity> m_spIdentity;
    long long m_llTransId;
};

} // namespace storage
} // namespace QVTemplate
