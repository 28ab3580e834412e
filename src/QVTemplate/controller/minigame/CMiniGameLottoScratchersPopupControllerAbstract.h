#pragma once
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

// The lotto scratchers mini-game popup.
class CMiniGameLottoScratchersPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    CMiniGameLottoScratchersPopupControllerAbstract();
};

}} // namespace QVTemplate::controller
