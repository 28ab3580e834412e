#include "blackjack/ui/CBJInGameView.h"

#include "blackjack/controller/CBJBlackJackController.h"

namespace blackjack
{
namespace ui
{

CBJInGameView::CBJInGameView() : CBJBaseLayer("CBJInGameView") {}

CBJInGameView::~CBJInGameView() = default;

bool CBJInGameView::Init(const CBJInGameViewControllerPtr& controller,
                         const Poco::AutoPtr<storage::CBJRoom>& /*room*/)
{
    if (!CBJBaseLayer::Init())
        return false;
    SetViewController(controller);
    return true;
}

} // namespace ui
} // namespace blackjack
