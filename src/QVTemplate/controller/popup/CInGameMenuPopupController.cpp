/*
 * Runs the menu opened from a game table and turns its buttons into further popups. Chips, gift
 * shop and settings close the menu first and then pop their own controller through the popup
 * queue. Leaving is different: the menu stays up behind a question whose handler is this
 * controller, and the answer comes back through OnPopupEvent, which calls OnLeaveGame and then
 * closes the menu. Methods that close the menu hold a reference to the controller while they do
 * so.
 */
#include "QVTemplate/controller/popup/CInGameMenuPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
} // namespace

// Marks the leave question, so that OnPopupEvent can tell its answer from that of another popup.
const char* const CInGameMenuPopupController::kLeaveTablePopupTag = "LeaveTable";

CInGameMenuPopupController::CInGameMenuPopupController(Poco::SharedPtr<storage::CInGameIdentity> identity,
                                                       const std::vector<Poco::SharedPtr<storage::CInGamePlayer>>& players)
    : m_vecPlayers(players), m_spIdentity(identity)
{
}

CInGameMenuPopupController::~CInGameMenuPopupController() {}

bool CInGameMenuPopupController::Run(long long popupId, engine::Scene* scene,
                                     const Poco::AutoPtr<storage::CBaseInfo>& info)
{
    QV_LOG_DEBUG("CInGameMenuPopupController:: Run");
    // The cast gives null when the info is of another type. The CreatePopup here ignores it, but
    // an override that reads it has to expect null.
    Poco::AutoPtr<storage::CInGameMenuPopupInfo> menuInfo = info.cast<storage::CInGameMenuPopupInfo>();
    ui::CInGameMenuPopup* view = CreatePopup(menuInfo);
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    // Both hooks run with the view attached and the listener set, so an override can reach the
    // view through GetPopup: this one before the view is shown, the other right after.
    PreShowPopup();
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    PostShowPopup();
    return true;
}

void CInGameMenuPopupController::OnServerCompleted(int, int, Poco::AutoPtr<server::CQVServerCommunicator>,
                                                   Poco::AutoPtr<server::CQVServerData>)
{
}

ui::CInGameMenuPopup* CInGameMenuPopupController::CreatePopup(const Poco::AutoPtr<storage::CInGameMenuPopupInfo>&)
{
    return ui::CInGameMenuPopup::MakePopup();
}

void CInGameMenuPopupController::PreShowPopup() {}

void CInGameMenuPopupController::PostShowPopup() {}

void CInGameMenuPopupController::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    const int tag = node->getTag();
    QV_LOG_DEBUG("CInGameMenuPopupController::OnButtonPressed. Btn Tag: %d", tag);
    // Played before the tag is looked at, so a node with an unknown tag makes the sound as well.
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    // Closing the menu may let the queue drop this controller.
    Poco::AutoPtr<CInGameMenuPopupController> self(this, true);
    switch (tag)
    {
    case kBuyChipsTag:
        CloseMenu();
        PopBuyChipDialog();
        break;
    case kGiftShopTag:
        CloseMenu();
        PopGiftShopDialog();
        break;
    case kLeaveTableTag:
        // The menu isn't closed here, since this controller still has to receive the answer.
        // OnPopupEvent closes it.
        PopLeaveDialog();
        break;
    case kSettingsTag:
    {
        CloseMenu();
        QV_LOG_DEBUG("CInGameMenuPopupController::eBUTTONTAG_SETTINGS_BTN");
        Poco::AutoPtr<CSettingsPopupControllerAbstract> settings = new CSettingsPopupControllerAbstract();
        // Set before PopNow, so the choice is already made when the queue takes the controller
        // over.
        settings->HideChangeUserBtn(true); // no account switch from a table
        CPopupQueueController::GetInstance()->PopNow(settings.cast<CBasePopupController>(), new storage::CBaseInfo());
        break;
    }
    default:
        break;
    }
}

void CInGameMenuPopupController::PopBuyChipDialog()
{
    QV_LOG_DEBUG("CInGameMenuPopupController::eBUTTONTAG_BUY_CHIPS_BTN");
    CPopupQueueController::GetInstance()->PopNow(
        new CStorePopupControllerAbstract(ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, ""), new storage::CBaseInfo());
}

// Builds a new list on every call. The seats are shared pointers, so names and chips are read as
// they stand when the shop opens, and the copies don't follow later changes.
CGiftShopPopupControllerAbstract::ReceiverList CInGameMenuPopupController::GetGiftReceivers() const
{
    CGiftShopPopupControllerAbstract::ReceiverList receivers = new std::vector<Poco::SharedPtr<storage::CPlayer>>();
    for (const Poco::SharedPtr<storage::CInGamePlayer>& seated : m_vecPlayers)
    {
        // Empty seats are skipped, so positions in the result need not match seat positions: three
        // seats with the middle one null give two receivers.
        if (seated.isNull())
            continue;
        Poco::SharedPtr<storage::CPlayer> player = new storage::CPlayer();
        player->SetPid(seated->GetPlayerId());
        player->SetName(seated->GetName());
        player->SetFbid(seated->GetFacebookId());
        player->SetChip(seated->GetChip());
        receivers->push_back(player);
    }
    return receivers;
}

void CInGameMenuPopupController::PopGiftShopDialog()
{
    QV_LOG_DEBUG("CInGameMenuPopupController::eBUTTONTAG_GIFTS_SHOP_BTN");
    // The items are fetched for the same category that the shop is told to start with; the two
    // should change together.
    Poco::SharedPtr<storage::CShopItemInfo> shop =
        manager::CCore::GetInstance()->GetGiftManager()->GetShopItemInfoByType(kGiftShopCategory);
    CPopupQueueController::GetInstance()->PopNow(
        new CGiftShopPopupControllerAbstract(kGiftShopCategory, shop, GetGiftReceivers(), kGiftShopTableMode,
                                             m_spIdentity),
        new storage::CBaseInfo());
}

void CInGameMenuPopupController::PopLeaveDialog()
{
    QV_LOG_DEBUG("CInGameMenuPopupController::eBUTTONTAG_LOBBY_BTN");
    // The same question, answers and meaning as the table header's leave dialog.
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetWithCloseButton(true);
    // Sends the answer to OnPopupEvent of this controller.
    info->SetHandler(this);
    info->SetPopupTag(kLeaveTablePopupTag);
    info->SetTitle("Leave Table");
    info->SetMessage("Would you like to leave now or at the end of the hand?");
    // The yes and no buttons carry their own texts: yes means after this hand and no means leave
    // now. Swapping the texts without changing OnPopupEvent would reverse what the user chose.
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetYesButtonText("After this hand");
    info->SetNoButtonText("Leave Now");
    CPopupQueueController::GetInstance()->PopNow(new CGenericPopupController(), info.cast<storage::CBaseInfo>());
}

void CInGameMenuPopupController::OnPopupEvent(std::string popupTag, int button)
{
    // Compares the text and not the pointer, as popupTag is a std::string.
    if (popupTag != kLeaveTablePopupTag)
        return;
    Poco::AutoPtr<CInGameMenuPopupController> self(this, true);
    // Yes is "After this hand", hence false for leaving now. A button other than yes or no calls
    // neither branch, and the menu just closes.
    if (button == CGenericPopupController::kYes)
        OnLeaveGame(false);
    else if (button == CGenericPopupController::kNo)
        OnLeaveGame(true);
    CloseMenu();
}

void CInGameMenuPopupController::CloseMenu()
{
    m_popup.Close();
}

}} // namespace QVTemplate::controller
