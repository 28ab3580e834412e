#pragma once
#include "QVTemplate/controller/CProfileControllerAbstract.h"
#include "engine/base/Director.h"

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

// The controller a view reaches through the running scene when that scene is an S (null otherwise);
// get is the scene's accessor, e.g. &CSocietySceneAbstract::GetSocietyController.
template <class S, class C> Poco::AutoPtr<C> RunningSceneController(Poco::AutoPtr<C> (S::*get)())
{
    auto* scene = dynamic_cast<S*>(engine::Director::getInstance()->getRunningScene());
    return scene ? (scene->*get)() : Poco::AutoPtr<C>();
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
