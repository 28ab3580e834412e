/*
 * Holds what the mini-game queries share: the request, the parsing and the resulting list. A
 * derived class passes its game id to the constructor and supplies the name.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataGetInfo.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"

namespace QVTemplate { namespace storage {

typedef std::vector<Poco::SharedPtr<CMiniGame>> CMiniGameList;
typedef Poco::SharedPtr<CMiniGameList> CMiniGameListPtr;

// The settings of one mini-game, one record per level band.
class CGetInfoMiniGameInfoBase : public server::CQVServerDataGetInfo
{
public:
    explicit CGetInfoMiniGameInfoBase(CMiniGame::EMiniGameId id) : m_eMiniGameId(id) {}

    // The name is the key of this query in the request object, so queries sent together need
    // different names.
    void PopulateRequest(Json::Value& getinfo) override { getinfo[GetName()] = NoParams(); }
    bool ProcessResponse(Json::Value& member) override;
    std::string GetName() const override = 0;
    QV_RECORD_GETTERS(CMiniGameListPtr, MiniGameList, m_pMiniGameList)

private:
    CMiniGameListPtr m_pMiniGameList{new CMiniGameList};
    CMiniGame::EMiniGameId m_eMiniGameId;
};

}} // namespace QVTemplate::storage
