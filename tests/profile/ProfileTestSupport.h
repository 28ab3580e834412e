#pragma once
// Shared by the profile suites: closes every profile and message popup and drops any overlay left,
// so the fixture's tear-down finds nothing counted.
#include "support/ScreenTest.h"

#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "engine/nodes/NodeFinder.h"

namespace profiletest
{

inline void CloseEverything(engine::Scene* running, QVTemplate::ui::CBaseScene* scene,
                            const std::function<void(double)>& advance)
{
    for (int guard = 0; guard < 10; ++guard)
    {
        auto profiles = engine::NodeFinder::allOf<QVTemplate::ui::CProfilePopupAbstract>(running);
        auto messages = engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(running);
        if (profiles.empty() && messages.empty())
            break;
        for (auto* p : profiles)
            p->ClosePopup();
        for (auto* m : messages)
            m->Close();
        advance(0.5);
    }
    while (scene->GetLoadingCount() > 0)
        scene->RemoveLoading();
}

} // namespace profiletest
