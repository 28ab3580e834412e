#pragma once
#include <string>

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"

namespace QVTemplate { namespace controller {

// Base of the three ticket-priced mini-game popups. Until the mini-game screens land it shows a
// message popup naming the game.
class CMiniGamePopupControllerAbstract : public CGenericPopupController
{
public:
    CMiniGamePopupControllerAbstract(storage::CMiniGame::EMiniGameId id, std::string name);

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;

    storage::CMiniGame::EMiniGameId GetMiniGameId() const { return m_eMiniGameId; }
    const std::string& GetName() const { return m_strName; }

protected:
    storage::CMiniGame::EMiniGameId m_eMiniGameId;
    std::string m_strName;
};

}} // namespace QVTemplate::controller
