#include "blackjack/controller/CBJLobbyController.h"

namespace blackjack
{
namespace controller
{

Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CreateBJLobbyController()
{
    return Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract>(new CBJLobbyController());
}

} // namespace controller
} // namespace blackjack
