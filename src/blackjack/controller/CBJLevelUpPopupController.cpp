/*
 * Turns a press on a mini-game button of the level-up popup into either that game or a ticket
 * purchase. OnButtonPressed maps the node's tag to a game id, checks the tickets for it, and then
 * hands the game's own controller to the popup queue or buys the first product of the upsell list.
 * A press with another tag goes to the base class.
 */
#include "blackjack/controller/CBJLevelUpPopupController.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CCore.h"
#include "engine/nodes/Node.h"

namespace blackjack
{
namespace controller
{

CBJLevelUpPopupController::CBJLevelUpPopupController(int level, int chips, int gold, int tickets)
    : QVTemplate::controller::CLevelUpPopupControllerAbstract(level, chips, gold, tickets)
{
}

CBJLevelUpPopupController::~CBJLevelUpPopupController() {}

void CBJLevelUpPopupController::OnButtonPressed(engine::Object* sender, unsigned int value)
{
    namespace storage = QVTemplate::storage;
    namespace ui = QVTemplate::ui;
    namespace qc = QVTemplate::controller;
    namespace manager = QVTemplate::manager;
    namespace iap = QVTemplate::iap;
    auto* node = dynamic_cast<engine::Node*>(sender);
    ui::CLevelUpPopupAbstract* view = m_popup.Get();
    // A press that arrives when the view is gone or no longer running is dropped, and so is one
    // from a sender that is not a node, since the tag decides everything below.
    if (!view || !view->isRunning() || !node)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // Read only when the tickets fall short; a null or empty list then makes the press do nothing.
    iap::CIAPManager::CProductIdListPtr upsell = core->GetIAPManager()->GetIAPUpsellListByType(kTicketUpsellType);
    storage::CMiniGame::EMiniGameId game;
    Poco::AutoPtr<qc::CBasePopupController> popup;
    switch (node->getTag())
    {
    // The ids do not follow the order of the cases: the second is game 3 and the third game 2. The
    // choice of controller further down relies on the same pairs, so change both together.
    case kLuckySpinTag:
        game = storage::CMiniGame::eMINIGAME_1;
        break;
    case kLottoScratchersTag:
        game = storage::CMiniGame::eMINIGAME_3;
        break;
    case kGoldenGoalTag:
        game = storage::CMiniGame::eMINIGAME_2;
        break;
    default:
        CLevelUpPopupControllerAbstract::OnButtonPressed(sender, value);
        return;
    }
    if (!CheckEnoughTicketToPlayMinigame(game))
    {
        if (!upsell.isNull() && !upsell->empty())
            BuyProduct(upsell->front());
        return;
    }
    if (game == storage::CMiniGame::eMINIGAME_1)
        popup = new qc::CMiniGameLuckySpinPopupControllerAbstract();
    else if (game == storage::CMiniGame::eMINIGAME_3)
        popup = new qc::CMiniGameLottoScratchersPopupControllerAbstract();
    else
        popup = new qc::CMiniGameGoldenGoalPopupControllerAbstract();
    // The information is a bare CBaseInfo: the controller's type alone says which game opens.
    qc::CPopupQueueController::GetInstance()->PopNow(popup,
                                                             Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()));
}

} // namespace controller
} // namespace blackjack
