#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"

#include <Poco/SharedPtr.h>

#include <vector>

namespace QVTemplate
{
namespace controller
{

// Offers a gift for every player at the table. This body keeps what it was opened with; the gift
// screens complete it.
class CGiftForTablePopupControllerAbstract : public CBasePopupController
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPlayer>>> PlayerList;

    CGiftForTablePopupControllerAbstract(Poco::SharedPtr<storage::CShopItemInfo> gift, PlayerList players,
                                         const Poco::SharedPtr<storage::CInGameIdentity>& identity)
        : m_spGift(gift), m_spPlayers(players), m_spIdentity(identity)
    {
    }

    // Closes the popup if it is still open.
    virtual void ClosePopup() { ++m_iCloseCalls; }
    int GetCloseCalls() const { return m_iCloseCalls; }

protected:
    Poco::SharedPtr<storage::CShopItemInfo> m_spGift;
    PlayerList m_spPlayers;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
    int m_iCloseCalls = 0;
};

} // namespace controller
} // namespace QVTemplate
