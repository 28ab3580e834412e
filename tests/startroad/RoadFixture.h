#pragma once
// The start-up road from a given device state: the start-up scene as the first scene (as the
// host and a forced restart put it), the engine clock stepped frame by frame while the workers
// and the test server answer.
#include "support/ScreenTest.h"

#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "jvmharness/StandInScript.h"

#include <functional>
#include <string>

namespace roadtest {

class RoadTest : public screentest::ScreenTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A device that never ran the app: no login, no Facebook facts.
    static void FreshDevice();
    // The start-up scene becomes the running scene on the next frame and starts the road.
    static void StartScene();
    // Frames until the condition holds, letting the other threads run between them (bounded).
    static bool Until(const std::function<bool()>& done, long milliseconds = 20000);
    static bool Visible(const std::string& name);
    static std::string Text(const std::string& name);
    static std::string SceneName();
    static QVTemplate::ui::CLoadingSceneAbstract* Startup();
    // Requests the server saw for a command ("controller/action"), or for a query name.
    static int Count(const std::string& command);
    static int CountQuery(const std::string& query);
    static std::string Key(int key);

    static jvmharness::StandInScript* s_facebook;
};

} // namespace roadtest
