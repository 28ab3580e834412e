#pragma once
#include "QVTemplate/controller/CProfileControllerAbstract.h"

#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace ui
{

class CProfileMenuLayerAbstract;

// A scene's part made by its replaceable hook; none when the game has cleared the hook.
template <class T> T FromHook(T (*hook)())
{
    return hook ? hook() : T();
}

// The scenes under the profile bar: the bar goes to its controller, which fills it at once.
// Returns the controller (null stays null, a missing bar leaves the controller without one).
Poco::AutoPtr<controller::CProfileControllerAbstract>
AttachProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller, CProfileMenuLayerAbstract* bar);

// The bar shows the signed-in user's latest figures (a scene's UpdateUserInfo).
void RefreshProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller);

// The scene is going away: a controller still held elsewhere must not call into its bar.
void DetachProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller);

} // namespace ui
} // namespace QVTemplate
