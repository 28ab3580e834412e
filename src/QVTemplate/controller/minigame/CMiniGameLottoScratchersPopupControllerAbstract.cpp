#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

CMiniGameLottoScratchersPopupControllerAbstract::CMiniGameLottoScratchersPopupControllerAbstract()
    : CMiniGamePopupControllerAbstract(storage::CMiniGame::eMINIGAME_3, "Lotto Scratchers")
{
}

}} // namespace QVTemplate::controller
