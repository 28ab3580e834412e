#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/bonus/CMiniGame.h"

namespace QVTemplate {
namespace storage { class CCoreManagerGroup; class CStaticDataProcessor; }
namespace server { class CMiniGameAPI; }
namespace task { class IServerHandler; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

// The ticket-priced mini-games: the report of a played game, which claims the drawn reward.
// Render thread only.
class CMiniGameManager
{
public:
    explicit CMiniGameManager(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                              const Poco::SharedPtr<server::CMiniGameAPI>& api = Poco::SharedPtr<server::CMiniGameAPI>());
    virtual ~CMiniGameManager();

    // The settings of a mini-game for a level (the first row whose level range holds it).
    Poco::SharedPtr<storage::CMiniGame> GetMiniGameInfo(storage::CMiniGame::EMiniGameId id, int level);
    // The core's static-data store; set once before the first lookup.
    void SetStaticDataProcessor(const Poco::SharedPtr<storage::CStaticDataProcessor>& store);

    // Operation 20; the nine values are sent unchanged, with a refresh of the signed-in user.
    void ClaimMiniGameReward(const long long& taskId, task::IServerHandler* handler, int miniGameId, int level,
                             int useTicket, int like, int gift, int chip, int gold, int ticket, int win);

private:
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<server::CMiniGameAPI> m_spMiniGameAPI;
    Poco::SharedPtr<storage::CStaticDataProcessor> m_spStaticDataProcessor;
};

}} // namespace QVTemplate::manager
