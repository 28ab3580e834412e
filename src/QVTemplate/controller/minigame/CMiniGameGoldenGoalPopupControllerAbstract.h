#pragma once
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

// The golden goal mini-game popup.
class CMiniGameGoldenGoalPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    CMiniGameGoldenGoalPopupControllerAbstract();
};

}} // namespace QVTemplate::controller
