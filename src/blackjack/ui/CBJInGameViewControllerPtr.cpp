/*
 * Defines the holder's constructors, assignment and destructor out of line, where the full
 * controller class is visible, and leaves the counting to Base; code that only keeps or copies a
 * holder can then do with a forward declaration of the controller.
 */
#include "blackjack/ui/CBJInGameViewControllerPtr.h"

#include "blackjack/ui/CBJInGameViewController.h"

namespace blackjack
{
namespace ui
{

CBJInGameViewControllerPtr::CBJInGameViewControllerPtr() = default;

CBJInGameViewControllerPtr::CBJInGameViewControllerPtr(CBJInGameViewController* controller) : Base(controller)
{
}

CBJInGameViewControllerPtr::CBJInGameViewControllerPtr(CBJInGameViewController* controller, bool shared)
    : Base(controller, shared)
{
}

CBJInGameViewControllerPtr::CBJInGameViewControllerPtr(const CBJInGameViewControllerPtr& other) : Base(other)
{
}

CBJInGameViewControllerPtr::CBJInGameViewControllerPtr(const Base& other) : Base(other) {}

CBJInGameViewControllerPtr& CBJInGameViewControllerPtr::operator=(const CBJInGameViewControllerPtr& other)
{
    // Assigning a holder to itself leaves its reference untouched.
    if (this != &other)
        Base::operator=(other);
    return *this;
}

CBJInGameViewControllerPtr::~CBJInGameViewControllerPtr() = default;

} // namespace ui
} // namespace blackjack
