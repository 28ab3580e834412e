#include "QVTemplate/controller/gift/CGiftShopPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CGiftShopPopupControllerAbstract::CGiftShopPopupControllerAbstract(
    int startCategory, Poco::SharedPtr<storage::CShopItemInfo> category, ReceiverList receivers, int shopMode,
    const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    : m_iStartCategory(startCategory), m_spCategory(category), m_spReceivers(receivers),
      m_iShopMode(shopMode), m_spIdentity(identity)
{
}

} // namespace controller
} // namespace QVTemplate
