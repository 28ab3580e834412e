#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

CMiniGameGoldenGoalPopupControllerAbstract::CMiniGameGoldenGoalPopupControllerAbstract()
    : CMiniGamePopupControllerAbstract(storage::CMiniGame::eMINIGAME_2, "Golden Goal")
{
}

}} // namespace QVTemplate::controller
