#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

namespace QVTemplate
{
namespace storage
{

typedef std::vector<Poco::SharedPtr<CInGameIdentity>> CInGameIdentityList;
typedef Poco::SharedPtr<CInGameIdentityList> CInGameIdentityListPtr;

// The queue of table games whose reward is still to be claimed, in "game.db". Unlike the
// static data it outlives restarts: the table is created once per installation.
class CGameDataProcessor
{
public:
    // The most games one read returns.
    static const int kReadLimit = 10;

    // On the library cache directory's "game.db".
    CGameDataProcessor();
    // On the given file.
    explicit CGameDataProcessor(const std::string& path);
    virtual ~CGameDataProcessor();

    virtual int CreateTables();
    virtual int AddClaimRewardQueue(Poco::SharedPtr<CInGameIdentity> identity, long long playerId);
    virtual CInGameIdentityListPtr GetClaimRewardQueues(long long playerId);
    virtual int DelClaimRewardQueue(Poco::SharedPtr<CInGameIdentity> identity, long long playerId);
    virtual Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> GetDbWorker() const;
    virtual Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> GetDbWorker();

private:
    Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> m_spDbWorker;
};

} // namespace storage
} // namespace QVTemplate
