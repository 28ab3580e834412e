#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

CMiniGameLuckySpinPopupControllerAbstract::CMiniGameLuckySpinPopupControllerAbstract()
    : CMiniGamePopupControllerAbstract(storage::CMiniGame::eMINIGAME_1, "Lucky Spin")
{
}

}} // namespace QVTemplate::controller
