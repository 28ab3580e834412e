#pragma once
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate
{
namespace ui
{

// The Facebook gifts scene. So far a bare scene the lobby's buttons can open; its own screens fill it.
class CFbSendRecGiftsSceneAbstract : public CBaseScene
{
public:
    // A new scene under deferred release, or null.
    static engine::Scene* scene() { return MakeScene<CFbSendRecGiftsSceneAbstract>(); }
};

} // namespace ui
} // namespace QVTemplate
