#pragma once
// Fixture pieces the screen suites share: the layout checker over a screen's layout files, the
// popup queue's controllers, a screen entered the way the app enters it and left with nothing
// open, and a popup shown at once the way its opener shows it.
#include "support/PopupQueue.h"
#include "support/ScreenTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/nodes/NodeFinder.h"

#include <Poco/AutoPtr.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace screentest
{

// Every problem the layout checker finds in each of the layout files fails the test.
inline void ExpectLayoutsPass(std::initializer_list<const char*> paths)
{
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << problem;
    }
}

// A screen test that leaves no popup open and no loading overlay up behind it.
class SceneTest : public ScreenTest
{
protected:
    void TearDown() override
    {
        for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CPopupLayer>(Running()))
            popup->Close();
        Advance(0.5);
        if (auto* scene = dynamic_cast<QVTemplate::ui::CBaseScene*>(Running()))
            while (scene->GetLoadingCount() > 0)
                scene->RemoveLoading();
        ScreenTest::TearDown();
    }

    // The scene its scene() makes, running, once its first requests are answered (no loading
    // overlay up) and ready(scene) holds; null when it cannot be made or never gets there.
    template <class S> static S* Enter(const std::function<bool(S*)>& ready = nullptr)
    {
        auto* scene = dynamic_cast<S*>(S::scene());
        if (!scene)
            return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        Frames(2);
        if (!Pump([&] { return scene->GetLoadingCount() == 0 && (!ready || ready(scene)); }))
            return nullptr;
        Frames(2);
        return scene;
    }
};

// The popup of a controller shown at once with a plain info, for a signed-in player.
template <class Controller> class PoppedNowTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        me = SignIn();
        controller = new Controller();
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
            controller, new QVTemplate::storage::CBaseInfo());
        Frames(1);
        Advance(0.5);
        ASSERT_NE(controller->GetPopup(), nullptr);
    }
    void TearDown() override
    {
        controller = nullptr;
        ScreenTest::TearDown();
    }

    long long me = 0;
    Poco::AutoPtr<Controller> controller;
};

} // namespace screentest
