#pragma once
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/shop/CItem.h"

namespace QVTemplate { namespace controller {

// What every popup that buys gifts shares: the receivers, the table (if any), the check that the
// user can pay for the gift times the receivers, the send-gift request (operation 26), the
// success popup and the wall post of a gift bought for several players.
class CBaseGiftShopPopupController : public CBasePopupController, public IStandardViewEvent
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPlayer>>> ReceiverList;

    static const int kSendGiftOperation = 26;
    static const char* const kSuccessPopupTag; // "GiftPurchaseSuccessful"
    static const char* const kNotEnoughChips;  // "You don't have enough chips!"
    static const char* const kNotEnoughGold;   // "You don't have enough golds!"

    enum EAffordability
    {
        eAFFORDABLE = 0,
        eNOT_ENOUGH_CHIPS = 1,
        eNOT_ENOUGH_GOLD = 2,
    };

    CBaseGiftShopPopupController(ReceiverList receivers, const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    ~CBaseGiftShopPopupController() override;

    virtual void SendGiftAction(int itemId, const std::vector<long long>& receiverIds);
    virtual void PostFacebookFeed(std::string title, std::string subtitle, std::string description,
                                  std::string imageLink);
    void OnPopupEvent(std::string popupTag, int button) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    ReceiverList GetReceivers() const { return m_spReceivers; }
    Poco::SharedPtr<storage::CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }

    // The signed-in user's spendable chips (chips less the frozen amount) against the chip price
    // times count when the item has one, else the gold against the gold price; an item priced
    // in neither cannot be bought (a gold refusal).
    static EAffordability CheckAffordable(const Poco::SharedPtr<storage::CItem>& item, long long count);
    // The store on the tab a refusal names, with its reason, at once.
    static void OpenStoreFor(EAffordability refusal);
    // The printf-style texts of the settings take exactly one "%s"; what is put in stays text.
    static std::string FillText(const std::string& format, const std::string& value);
    // The message popup of a successful purchase; handler and tag may be empty.
    static void ShowPurchaseSuccessful(IStandardViewEvent* handler, const std::string& tag);

protected:
    ReceiverList m_spReceivers;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
};

}} // namespace QVTemplate::controller
