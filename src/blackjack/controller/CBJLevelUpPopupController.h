#pragma once
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"

namespace blackjack
{
namespace controller
{

// The game's level-up popup: the new level with its chip, gold and ticket rewards. Its own
// handling of the mini-game buttons comes with the game's screens; until then they act as the
// template's.
class CBJLevelUpPopupController : public QVTemplate::controller::CLevelUpPopupControllerAbstract
{
public:
    CBJLevelUpPopupController(int level, int chips, int gold, int tickets);
    ~CBJLevelUpPopupController() override;

    void OnButtonPressed(engine::Object* sender, unsigned int value) override;
};

} // namespace controller
} // namespace blackjack
