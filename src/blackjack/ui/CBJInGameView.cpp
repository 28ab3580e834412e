#include "blackjack/ui/CBJInGameView.h"

#include "blackjack/controller/CBJBlackJackController.h"

namespace blackjack
{
namespace ui
{

CBJInGameView::CBJInGameView() : CBJBaseLayer("CBJInGameView") {}

CBJInGameView::~CBJInGameView() = default;

} // namespace ui
} // namespace blackjack
