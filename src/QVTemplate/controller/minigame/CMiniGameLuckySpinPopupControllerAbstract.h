#pragma once
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

// The lucky spin mini-game popup.
class CMiniGameLuckySpinPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    CMiniGameLuckySpinPopupControllerAbstract();
};

}} // namespace QVTemplate::controller
