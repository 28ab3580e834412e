#pragma once
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"

namespace blackjack
{
namespace controller
{

// The game's level-up popup: the new level with its chip, gold and ticket rewards. A mini-game
// button opens that game at once in front of the popup, which stays open; without the tickets it
// sells the first ticket pack.
class CBJLevelUpPopupController : public QVTemplate::controller::CLevelUpPopupControllerAbstract
{
public:
    CBJLevelUpPopupController(int level, int chips, int gold, int tickets);
    ~CBJLevelUpPopupController() override;

    void OnButtonPressed(engine::Object* sender, unsigned int value) override;
};

} // namespace controller
} // namespace blackjack
