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

// The gift shop popup. This body keeps what it was opened with; the gift screens complete it.
class CGiftShopPopupControllerAbstract : public CBasePopupController
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPlayer>>> ReceiverList;

    CGiftShopPopupControllerAbstract(int startCategory, Poco::SharedPtr<storage::CShopItemInfo> category,
                                     ReceiverList receivers, int shopMode,
                                     const Poco::SharedPtr<storage::CInGameIdentity>& identity);

    int GetStartCategory() const { return m_iStartCategory; }
    Poco::SharedPtr<storage::CShopItemInfo> GetCategory() const { return m_spCategory; }
    ReceiverList GetReceivers() const { return m_spReceivers; }
    int GetShopMode() const { return m_iShopMode; }
    Poco::SharedPtr<storage::CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }

protected:
    int m_iStartCategory;
    Poco::SharedPtr<storage::CShopItemInfo> m_spCategory;
    ReceiverList m_spReceivers;
    int m_iShopMode;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
};

} // namespace controller
} // namespace QVTemplate
