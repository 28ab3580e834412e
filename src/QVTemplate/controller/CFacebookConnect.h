#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/task/IServerHandler.h"

namespace QVTemplate { namespace controller {

// The steps every screen's Facebook button shares: log in unless a session is open, or offer to
// change the account of the open one ("Change Account" logs out and in again); once logged in,
// read the user's facts that the server's link needs.
class CFacebookConnect
{
public:
    // Logs in with the manager handler told, or, with a session open, shows at once the
    // "Connecting <name>" question whose answer goes to the popup handler's OnPopupEvent.
    static void Connect(manager::IManagerHandler* handler, IStandardViewEvent* popupHandler);
    // Its yes: logs the open account out and a new one in.
    static void ChangeAccount(manager::IManagerHandler* handler);
    // After a log-in: the id, first name and name of the user.
    static void ReadUser();
    // With the user's facts read: links the Facebook account with the game server (operation 18).
    static void LinkAccount(task::IServerHandler* handler);
};

}} // namespace QVTemplate::controller
