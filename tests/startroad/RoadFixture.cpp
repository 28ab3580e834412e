/*
 * Puts each start-up test on a device with no stored log-in and gives it short helpers to drive
 * and inspect the running scene. One script object answering for a Java class is shared across
 * suites and reset before each test, while the stored player keys are cleared through the core's
 * user defaults. A test then replaces the scene, steps frames until a condition holds, and reads
 * nodes by name or requests from the server's record. Teardown waits for outstanding answers
 * before the base class takes its own part down.
 */
#include "RoadFixture.h"
#include "support/SeenRequests.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/base/Director.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/NodeFinder.h"


namespace roadtest {

jvmharness::StandInScript* RoadTest::s_facebook = nullptr;

void RoadTest::SetUpTestSuite()
{
    ScreenTest::SetUpTestSuite();
    // Several suites derive from this fixture and each runs this set-up, so the script object is
    // made the first time and reused afterwards.
    if (!s_facebook)
        s_facebook = new jvmharness::StandInScript("org/qvframework/qvfacebook/QVFBCpp2Java");
}

void RoadTest::SetUp()
{
    ScreenTest::SetUp();
    s_facebook->Reset();
    FreshDevice();
}

void RoadTest::TearDown()
{
    // Answers still on their way belong to this test.
    EXPECT_TRUE(s_facebook->AwaitIdle());
    // The result is dropped, so work still pending after three seconds does not fail the test at
    // this point.
    Until([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 3000);
    ScreenTest::TearDown();
}

void RoadTest::FreshDevice()
{
    // Just these five keys are cleared. The server keeps its own memory of the device, so a later
    // log-in can bring back the earlier account.
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = s_core->GetUserDefault();
    store->SetString(QVFramework::eUSERDEFAULT_TOKEN, "");
    store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, 0);
    store->SetString(QVFramework::eUSERDEFAULT_FB_ID, "");
    store->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "");
    store->SetString(QVFramework::eUSERDEFAULT_FB_NAME, "");
}

void RoadTest::StartScene()
{
    engine::Director::getInstance()->replaceScene(QVTemplate::ui::CLoadingSceneAbstract::scene());
    Frames(1);
}

bool RoadTest::Until(const std::function<bool()>& done, long milliseconds)
{
    return PumpFrames(done, milliseconds);
}

bool RoadTest::Visible(const std::string& name)
{
    engine::Node* node = Named(name);
    return node && node->isVisibleInTree();
}

std::string RoadTest::Text(const std::string& name)
{
    auto* label = NamedAs<QVTemplate::ui::CLabel>(name);
    return label ? label->getString() : "<no label " + name + ">";
}

std::string RoadTest::SceneName() { return Running() ? engine::SceneDump::className(Running()) : std::string(); }

QVTemplate::ui::CLoadingSceneAbstract* RoadTest::Startup()
{
    return dynamic_cast<QVTemplate::ui::CLoadingSceneAbstract*>(Running());
}

int RoadTest::Count(const std::string& command) { return seenrequests::CountCommand(s_api->seen(), command); }

int RoadTest::CountQuery(const std::string& query) { return seenrequests::CountQuery(s_api->seen(), query); }

std::string RoadTest::Key(int key)
{
    std::string v;
    s_core->GetUserDefault()->GetString(static_cast<QVFramework::EUserDefaultKey>(key), v);
    return v;
}

} // namespace roadtest
