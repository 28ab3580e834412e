/*
 * Runs the purchase of a gift for one or more receivers. SendGiftAction first checks the price
 * against the balance, then either opens the store on the matching tab or sends the request under
 * a loading overlay. The answer comes back to OnServerCompleted, which refreshes the user's
 * figures, shows the success popup, posts to Facebook when several players got the gift, and takes
 * the overlay away.
 */
#include "QVTemplate/controller/gift/CBaseGiftShopPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/utils/ChipsUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace controller {

const char* const CBaseGiftShopPopupController::kSuccessPopupTag = "GiftPurchaseSuccessful";
const char* const CBaseGiftShopPopupController::kNotEnoughChips = "You don't have enough chips!";
const char* const CBaseGiftShopPopupController::kNotEnoughGold = "You don't have enough golds!";

CBaseGiftShopPopupController::CBaseGiftShopPopupController(ReceiverList receivers,
                                                           const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    : m_spReceivers(receivers), m_spIdentity(identity)
{
}

CBaseGiftShopPopupController::~CBaseGiftShopPopupController() = default;

CBaseGiftShopPopupController::EAffordability
CBaseGiftShopPopupController::CheckAffordable(const Poco::SharedPtr<storage::CItem>& item, long long count)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
    // Without an account manager or a signed-in user both balances count as 0, so a priced gift is
    // refused instead of a null being followed.
    storage::CUserPtr user = accounts.isNull() ? storage::CUserPtr() : accounts->GetCurrentUserCopy();
    // Frozen chips cannot be spent: 1000 chips with 300 frozen leave 700, so a gift of 200 chips
    // passes for 3 receivers (600) and is refused for 4 (800).
    const long long chips = (user ? user->GetChip() : 0) - (accounts.isNull() ? 0 : accounts->GetFrozenChipAmt());
    const long long gold = user ? user->GetGold() : 0;
    const long long chipPrice = item ? item->GetChipPrice() : 0;
    const long long goldPrice = item ? item->GetGoldPrice() : 0;
    // A price for many receivers beyond what a balance holds is never affordable.
    if (chipPrice > 0)
        return chips >= utils::ChipsUtil::Times(chipPrice, count) ? eAFFORDABLE : eNOT_ENOUGH_CHIPS;
    // Reached when there is no chip price, so an item priced in both currencies is judged on chips
    // alone.
    if (goldPrice > 0)
        return gold >= utils::ChipsUtil::Times(goldPrice, count) ? eAFFORDABLE : eNOT_ENOUGH_GOLD;
    // A null item ends here too, since both of its prices were read as 0.
    return eNOT_ENOUGH_GOLD;
}

void CBaseGiftShopPopupController::OpenStoreFor(EAffordability refusal)
{
    if (refusal == eAFFORDABLE)
        return;
    // The refusal picks both the tab and the reason text, so the two have to change together.
    const bool chips = refusal == eNOT_ENOUGH_CHIPS;
    CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<CBasePopupController>(new CStorePopupControllerAbstract(
            chips ? ui::CStorePopupAbstract::eSTORE_TAB_CHIPS : ui::CStorePopupAbstract::eSTORE_TAB_GOLD,
            chips ? kNotEnoughChips : kNotEnoughGold)),
        Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()));
}

std::string CBaseGiftShopPopupController::FillText(const std::string& format, const std::string& value)
{
    // Replaces the first "%s" and copies the value in as it is, so a percent sign in a player's
    // name is not read as a format. For "Hi %s!" and "Ann", at is 3, and the result is "Hi " +
    // "Ann" + "!".
    const std::string::size_type at = format.find("%s");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

void CBaseGiftShopPopupController::ShowPurchaseSuccessful(IStandardViewEvent* handler, const std::string& tag)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetHandler(handler);
    info->SetMessage("Purchase Successful");
    info->SetOkButtonText("Continue");
    // With an empty tag the info keeps whatever popup tag it was created with.
    if (!tag.empty())
        info->SetPopupTag(tag);
    CPopupQueueController::GetInstance()->PopNow(Poco::AutoPtr<CBasePopupController>(new CGenericPopupController()),
                                                 info.cast<storage::CBaseInfo>());
}

void CBaseGiftShopPopupController::SendGiftAction(int itemId, const std::vector<long long>& receiverIds)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Poco::SharedPtr<manager::CGiftManager> gifts = core->GetGiftManager();
    if (gifts.isNull())
        return;
    // The count is the length of the id list, so an id that appears twice is paid for twice in
    // this check.
    const EAffordability verdict =
        CheckAffordable(gifts->GetItemByItemId(itemId), static_cast<long long>(receiverIds.size()));
    if (verdict != eAFFORDABLE)
    {
        OpenStoreFor(verdict);
        return;
    }
    // The overlay goes up before the request is sent and stays until OnServerCompleted removes it,
    // on failure as well as success. The refusal path above returns earlier and so has no overlay
    // to clear.
    ShowLoading();
    gifts->SendGiftAction(task::CAbstractTask::GenerateTaskId(), this, itemId, receiverIds, m_spIdentity);
}

void CBaseGiftShopPopupController::PostFacebookFeed(std::string title, std::string subtitle, std::string description,
                                                    std::string imageLink)
{
    manager::CFbManager* facebook = manager::CCore::GetInstance()->GetFbManager();
    // Without a Facebook manager the post is dropped silently; the purchase does not depend on it.
    if (facebook)
        facebook->AutoFeed(title, subtitle, description, imageLink, Config::s_strAppDownloadLink, true);
}

// The success popup's OK needs nothing more; the popup reaches this controller only while it
// lives (its handler is looked up through the controller's alive token).
void CBaseGiftShopPopupController::OnPopupEvent(std::string, int) {}

void CBaseGiftShopPopupController::OnServerCompleted(int code, int operation,
                                                     Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                     Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kSendGiftOperation)
        return;
    // True means the error has been dealt with there, so what remains is to drop the overlay; no
    // success popup or post follows.
    if (HandleGeneralServerErr(code, communicator, data))
    {
        RemoveLoading();
        return;
    }
    UpdateCurrentSenceUserInfo();
    ShowPurchaseSuccessful(this, kSuccessPopupTag);
    // Missing data or an action of another type gives null, which skips the post but not the
    // success popup shown above.
    auto* action = data.isNull() ? nullptr : dynamic_cast<storage::CActionSendGift*>(data->GetAction().get());
    // A gift for a single player is not posted.
    if (action && action->GetPlayerIdVector().size() > 1)
    {
        Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
        Poco::AutoPtr<manager::CAccountManager> accounts = core->GetAccountManager();
        storage::CUserPtr user = accounts.isNull() ? storage::CUserPtr() : accounts->GetCurrentUserCopy();
        Poco::SharedPtr<manager::CGameInfoManager> info = core->GetGameInfoManager();
        Poco::SharedPtr<storage::CItem> item = info.isNull() ? nullptr : info->GetItemByItemId(action->GetIid());
        // An item that is not found leaves the name empty, and the texts are then filled with
        // nothing in place of "%s".
        const std::string itemName = item ? item->GetName() : std::string();
        PostFacebookFeed(FillText(Config::s_strMsgFBBuyForTableTitle, user ? user->GetName() : std::string()),
                         FillText(Config::s_strMsgFBBuyForTableSubTitle, itemName),
                         FillText(Config::s_strMsgFBBuyForTableDesc, itemName), Config::s_strMsgFBBuyForTableImg);
    }
    RemoveLoading();
}

}} // namespace QVTemplate::controller
