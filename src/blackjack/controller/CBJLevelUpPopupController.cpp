#include "blackjack/controller/CBJLevelUpPopupController.h"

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
    QVTemplate::controller::CLevelUpPopupControllerAbstract::OnButtonPressed(sender, value);
}

} // namespace controller
} // namespace blackjack
