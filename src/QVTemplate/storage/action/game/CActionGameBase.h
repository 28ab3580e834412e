#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>

#include <string>

namespace QVTemplate {
namespace storage {

// Base of the table commands: carries the identity of one table game. "game_id" is written
// only for a game id above 0.
class CActionGameBase : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionGameBase(const std::string& controller, const std::string& action);
    ~CActionGameBase() override;

    virtual const int& GetGambleId() const;
    virtual int& GetGambleId();
    virtual void SetGambleId(const int& id);
    virtual void SetRoomId(const int& id);
    virtual void SetTableId(const long long& id);
    virtual void SetGameId(const long long& id);

    void SetId(int gambleId, int roomId, long long tableId, long long gameId);

protected:
    // "controller", "action", then the identity members.
    void WriteIdentity(Json::Value& request) const;

    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llGameId;
};

} // namespace storage
} // namespace QVTemplate
