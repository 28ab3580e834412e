#pragma once
// Shared by the profile suites: closes every profile and message popup and drops any overlay left,
// so the fixture's tear-down finds nothing counted.
#include "support/ScreenTest.h"

#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/profile/CProfilePopupAbstract.h"
#include "engine/nodes/NodeFinder.h"

#include <utility>
#include <vector>

namespace profiletest
{

// A fresh level table in the static store: (level, experience of that level) pairs.
inline void SetLevels(QVTemplate::storage::CStaticDataProcessor& store,
                      const std::vector<std::pair<int, long long>>& levels)
{
    ASSERT_EQ(store.CreateTables(true, true), 0);
    QVTemplate::storage::CStaticDataProcessor::ListPtr<QVTemplate::storage::CLevel> list(
        new std::vector<Poco::SharedPtr<QVTemplate::storage::CLevel>>);
    for (const auto& level : levels)
    {
        Poco::SharedPtr<QVTemplate::storage::CLevel> row(new QVTemplate::storage::CLevel());
        row->SetLevel(level.first);
        row->SetTitle("L" + std::to_string(level.first));
        row->SetExp(level.second);
        list->push_back(row);
    }
    ASSERT_EQ(store.InsertLevelList(list), 0);
}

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
