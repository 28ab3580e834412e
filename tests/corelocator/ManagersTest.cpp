// The managers the core creates, each on its own: settings, account, analytics, asset listing
// and the test harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LocatorSupport.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/manager/CAndroidAssetManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/manager/CTestManager.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "android/AssetManager.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "android/ConsoleLog.h"
#include "app/Config.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"

using namespace QVTemplate::manager;
using namespace QVFramework;

namespace
{

// Gives a test its own key directory and its own database, so nothing stored by one test is seen
// by the next. The two suite names below are aliases of this one class.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key directory is set for the whole process, so it is moved into this test's scratch
        // directory before the store is opened.
        keystore::KeyStore::SetDirectory(dir.file("keys"));
        store = new CQVUserDefault(dir.file("UserDefault.db"), "");
    }
    // Declared before store, because members are destroyed in reverse order: the fixture lets go
    // of the database first, and only then is the directory removed.
    locatortest::ScratchDir dir;
    Poco::SharedPtr<IQVUserDefault> store;
};

// The result says whether the key exists and the out parameter carries its value, so a missing key
// can be told from a stored false.
bool Stored(IQVUserDefault& store, EUserDefaultKey key, bool& value)
{
    return store.GetBool(key, value);
}

const EUserDefaultKey kSettingKeys[] = {eUSERDEFAULT_GAME_SPEED_HIGH, eUSERDEFAULT_MUSIC,
                                        eUSERDEFAULT_SOUND_EFFECTS,   eUSERDEFAULT_VIBRATION,
                                        eUSERDEFAULT_NOTIFICATION,    eUSERDEFAULT_AUTO_BUY_IN};

} // namespace

using SettingsManagerTest = StoreFixture;

// Two managers work on one store in turn. The first finds it empty and must write true for the
// listed keys; the second must take over what is stored by then.
TEST_F(SettingsManagerTest, LoadingCreatesMissingKeysAndKeepsStoredOnes)
{
    CSettingsManager settings;
    settings.SetUserDefault(store);
    for (EUserDefaultKey key : kSettingKeys)
    {
        bool value = false;
        EXPECT_FALSE(Stored(*store, key, value)) << key;
    }
    settings.LoadFromDB();
    for (EUserDefaultKey key : kSettingKeys)
    {
        // Starts as false, so the true expected below can only have come from the store.
        bool value = false;
        EXPECT_TRUE(Stored(*store, key, value)) << key;
        EXPECT_TRUE(value) << key;
    }

    // Written straight to the store, past the first manager, so that the second one has values
    // that differ from its defaults.
    store->SetBool(eUSERDEFAULT_MUSIC, false);
    store->SetBool(eUSERDEFAULT_AUTO_BUY_IN, false);
    CSettingsManager next;
    next.SetUserDefault(store);
    EXPECT_TRUE(next.GetIsGameMusicOn()); // defaults until loaded
    next.LoadFromDB();
    EXPECT_FALSE(next.GetIsGameMusicOn());
    EXPECT_FALSE(next.GetIsAutoBuyInOn());
    EXPECT_TRUE(next.GetIsSoundEffectsOn());
    // Starts as true, so the false below proves that loading left the stored value alone instead
    // of writing the default over it.
    bool music = true;
    EXPECT_TRUE(Stored(*store, eUSERDEFAULT_MUSIC, music));
    EXPECT_FALSE(music);
}

TEST_F(SettingsManagerTest, EverySetterAndToggleWritesItsKeyAtOnce)
{
    CSettingsManager settings;
    settings.SetUserDefault(store);
    // Member pointers let one loop put the same checks to each setting. A row must name the key,
    // setter, toggle and getter of the same setting, or the store and the getter would be compared
    // across settings.
    struct Case
    {
        EUserDefaultKey key;
        void (CSettingsManager::*set)(bool);
        void (CSettingsManager::*toggle)();
        bool (CSettingsManager::*get)();
    } cases[] = {
        {eUSERDEFAULT_GAME_SPEED_HIGH, &CSettingsManager::SetIsGameSpeedHigh,
         &CSettingsManager::ToggleGameSpeed, &CSettingsManager::GetIsGameSpeedHigh},
        {eUSERDEFAULT_SOUND_EFFECTS, &CSettingsManager::SetIsSoundEffectsOn,
         &CSettingsManager::ToggleSoundEffects, &CSettingsManager::GetIsSoundEffectsOn},
        {eUSERDEFAULT_VIBRATION, &CSettingsManager::SetIsVibrationOn, &CSettingsManager::ToggleVibration,
         &CSettingsManager::GetIsVibrationOn},
        {eUSERDEFAULT_NOTIFICATION, &CSettingsManager::SetIsNotificationOn,
         &CSettingsManager::ToggleNotification, &CSettingsManager::GetIsNotificationOn},
        {eUSERDEFAULT_AUTO_BUY_IN, &CSettingsManager::SetIsAutoBuyInOn, &CSettingsManager::ToggleAutoBuyIn,
         &CSettingsManager::GetIsAutoBuyInOn},
    };
    for (const Case& c : cases)
    {
        // Holds the opposite of what is expected before each read: true before the setter's false,
        // then that false before the toggle's true. A write that never reached the store would
        // show up.
        bool value = true;
        (settings.*c.set)(false);
        EXPECT_TRUE(Stored(*store, c.key, value));
        EXPECT_FALSE(value) << c.key;
        EXPECT_FALSE((settings.*c.get)());
        (settings.*c.toggle)();
        EXPECT_TRUE(Stored(*store, c.key, value));
        EXPECT_TRUE(value) << c.key;
        EXPECT_TRUE((settings.*c.get)());
    }
}

using AccountManagerTest = StoreFixture;

TEST_F(AccountManagerTest, DefaultsTokenFromTheStoreAndSharedCaches)
{
    Poco::AutoPtr<CAccountManager> account(new CAccountManager);
    account->SetUserDefault(store);
    ASSERT_TRUE(account->GetCurrentUser());
    EXPECT_EQ(account->GetToken(), "");
    EXPECT_EQ(account->GetAccInfo()->GetPasscode(), "");
    EXPECT_EQ(account->GetFrozenChipAmt(), 0);
    EXPECT_TRUE(account->GetJsonValue()->isNull());

    store->SetString(eUSERDEFAULT_TOKEN, "t-123");
    account->GetAccInfo()->SetToken("from-reply");
    EXPECT_EQ(account->GetToken(), "t-123"); // the store's, not the record's

    QVTemplate::storage::CUserGiftListPtr gifts = account->GetUserGiftList();
    // The item is added through a second call but counted through the pointer from the first,
    // which works only if both calls hand out the same list.
    account->GetUserGiftList()->push_back(new QVTemplate::storage::CUserGift);
    EXPECT_EQ(gifts->size(), 1u);

    QVTemplate::storage::CUserPtr other(new QVTemplate::storage::CUser);
    account->SetCurrentUser(other);
    EXPECT_EQ(account->GetCurrentUser().get(), other.get());
    // Five billion is above 4294967295, the largest unsigned 32-bit value, so an amount cut to 32
    // bits anywhere on the way would come back different.
    account->SetFrozenChipAmt(5000000000LL);
    EXPECT_EQ(account->GetFrozenChipAmt(), 5000000000LL);
}

TEST(AnalyticsManager, IdleWithoutATrackingIdElseForwardsNames)
{
    jvmharness::StandInScript ga("org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java");
    // The tracking id is global. It is put back before the first ASSERT below, since a failing
    // ASSERT leaves the test at once and would otherwise leak the test id into later tests.
    const std::string saved = Config::s_strGATrackingId;

    Config::s_strGATrackingId = "";
    {
        // Built after the id is changed and gone before the next change, so each manager lives
        // under one id only.
        CGAManager idle;
        EXPECT_FALSE(idle.IsEnabled());
        idle.SendEvent(1, 1, "x");
        idle.SendTransaction("a", "b", "c", "d", 1, 2);
        idle.Test();
    }
    EXPECT_EQ(ga.Calls("SendEvent") + ga.Calls("SendTransaction") + ga.Calls("SendView"), 0);

    Config::s_strGATrackingId = "UA-TEST";
    {
        CGAManager on;
        EXPECT_TRUE(on.IsEnabled());
        on.SendEvent(9, 3, "");
        on.SendTransaction("order", "felthaven.chips.small", "Stack", "chip", 199, 1);
        on.Test();
    }
    Config::s_strGATrackingId = saved;
    ASSERT_EQ(ga.Calls("SendEvent"), 1);
    // The names come from the core when it exists.
    const bool core = !CCore::GetExisting().isNull();
    // The numbers 9 and 3 go out as names, here "Shop" and "Click-Buy-Chips", and as empty strings
    // without a core. The last argument is "0" although the call gives no value.
    EXPECT_EQ(ga.LastArgs("SendEvent"),
              (std::vector<std::string>{core ? "Shop" : "", core ? "Click-Buy-Chips" : "", "", "0"}));
    EXPECT_EQ(ga.LastArgs("SendTransaction"),
              (std::vector<std::string>{"order", "felthaven.chips.small", "Stack", "chip", "199", "1"}));
    EXPECT_EQ(ga.LastArgs("SendView"), std::vector<std::string>{"Testing View"});
}

class AssetFolderListing : public ::testing::Test
{
protected:
    // Lays out four files directly in media/gift_7 and one more in its subfolder frames. The
    // expected counts below depend on exactly this set, so adding a file here changes them.
    void SetUp() override
    {
        root = std::filesystem::path(dir.path()) / "assets";
        std::filesystem::create_directories(root / "media" / "gift_7" / "frames");
        for (const char* f : {"media/gift_7/a.png", "media/gift_7/b.png", "media/gift_7/b.png.txt",
                              "media/gift_7/readme", "media/gift_7/frames/c.png"})
            std::ofstream(root / f) << "x";
        android::AssetManager::SetRoot(root.string());
    }
    // The asset root outlives the fixture, so it is reset here, before the scratch directory it
    // points to is removed with the members.
    void TearDown() override { android::AssetManager::SetRoot(""); }

    // Hands over a manager by way of the package's Java class, so the call crosses into native
    // code as it would in the app. An ASSERT failing in here leaves only this helper, and the
    // calling test goes on.
    static void Deliver(const char* package, bool nullManager)
    {
        JNIEnv* env = jvmharness::Env();
        jclass cls = jvmharness::FindClass(std::string("com/velmaris/") + package + "/AssetManagerJava2Cpp");
        ASSERT_NE(cls, nullptr) << package;
        jmethodID deliver = env->GetStaticMethodID(cls, "deliver", "(Ljava/lang/Object;)V");
        ASSERT_NE(deliver, nullptr);
        jclass objectClass = env->FindClass("java/lang/Object");
        // AllocObject makes a plain java.lang.Object without running a constructor; the test needs
        // no more than a reference that is not null.
        jobject manager = nullManager ? nullptr : env->AllocObject(objectClass);
        env->CallStaticVoidMethod(cls, deliver, manager);
        // A Java exception does not unwind C++ code but stays pending, so it has to be looked for
        // after the call.
        jvmharness::FailOnJavaException(env, "deliver");
        if (manager)
            env->DeleteLocalRef(manager);
        env->DeleteLocalRef(objectClass);
    }

    locatortest::ScratchDir dir;
    std::filesystem::path root;
};

TEST_F(AssetFolderListing, CountsNamesOfOneFolderThroughTheManagerDeliveredAtLoad)
{
    android::LogCapture::Enable(true);
    // Empties the capture, so that the searches below cannot match text logged by an earlier test.
    android::LogCapture::Clear();
    // The Java start-up delivered the manager when it loaded the library.
    EXPECT_EQ(CAndroidAssetManager::GetImageCountInFolder("media/gift_7", ".png"), 3);
    // The table's gift animation counts its frames the same way.
    const std::filesystem::path frames =
        (root / blackjack::utils::CBJImageHelper::GetGiftImage(7)).parent_path();
    // The folder is derived from the helper's own path for gift 7, so this test does not repeat
    // how those paths are built.
    std::filesystem::create_directories(frames);
    for (const char* f : {"7_1.png", "7_2.png"})
        std::ofstream(frames / f) << "x";
    EXPECT_EQ(blackjack::utils::CBJImageHelper::GetNumberOfGiftImage(7), 2);

    // A null manager is a set-up error: logged, and the app goes on with the manager it has.
    Deliver("blackjack", true);
    EXPECT_NE(android::LogCapture::Text().find("NULL != mgr"), std::string::npos);
    EXPECT_EQ(CAndroidAssetManager::GetImageCountInFolder("media/gift_7", ".png"), 3);

    for (const char* package : {"cardhall", "dicehall", "blackjack"})
        Deliver(package, false);
    const std::string log = android::LogCapture::Text();
    for (const char* entry : {"Java_com_velmaris_blackjack_AssetManagerJava2Cpp_CreateAssetManager",
                              "Java_com_velmaris_cardhall_AssetManagerJava2Cpp_CreateAssetManager",
                              "Java_com_velmaris_dicehall_AssetManagerJava2Cpp_CreateAssetManager"})
        EXPECT_NE(log.find(entry), std::string::npos) << entry;

    // The text is matched as a plain part of the name: "b" finds b.png and b.png.txt, which makes
    // 2. A folder that does not exist counts as 0 and is no error.
    struct Case
    {
        const char* folder;
        const char* text;
        int count;
    } cases[] = {
        {"media/gift_7", ".png", 3},  // a.png, b.png and b.png.txt: anywhere in the name
        {"media/gift_7/", ".png", 3}, // one trailing slash is dropped
        {"media/gift_7", "", 4},      // every file, no subfolder
        {"media/gift_7", "b", 2},      {"media/gift_7", ".jpg", 0}, {"media/none", ".png", 0},
        {"media/gift_7//", ".png", 3}, // only one slash goes: the listing of "media/gift_7/"
        {"..", "", 0},                 // nothing outside the package
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CAndroidAssetManager::GetImageCountInFolder(c.folder, c.text), c.count)
            << c.folder << " " << c.text;
        // The utility's count is the asset manager's.
        EXPECT_EQ(QVTemplate::utils::CCommonUtil::GetImageCountInFolder(c.folder, c.text), c.count)
            << c.folder << " " << c.text;
    }
}

TEST(TestManager, RequestsTakeAReferenceAndListenersAreReplacedOnlyByTheirOwner)
{
    if (CCore::GetExisting().isNull())
        GTEST_SKIP() << "needs the core";
    // AutoPtr takes over the reference the object is born with and adds none, hence the count of
    // 1. The counts below are this one plus whatever a request holds.
    Poco::AutoPtr<CTestManager> manager(new CTestManager);
    EXPECT_EQ(manager->GetCount(), 1);
    manager->GetIAPList(nullptr);
    EXPECT_EQ(manager->GetCount(), 2); // the request built and dropped; one reference kept for its reply
    // No reply arrives in this test, so the reference kept for it is given back by hand.
    manager->release();

    // The reply to the table request (tag 0) opens the test socket and gives its reference back;
    // a second join closes that socket first.
    QVTemplate::server::CPaymentAPI api;
    QVTemplate::server::CQVServerCommunicatorPtr reply = api.GetIAPProductList(0);
    // An ASSERT, because the tag decides how the reply is handled; with another one the checks
    // below would mean nothing.
    ASSERT_EQ(reply->GetTag(), 0);
    // Takes the reference a sent request would have taken. Without it, handling the reply would
    // drop the count from 1 to 0 and free the manager while the test still uses it.
    manager->duplicate();
    manager->OnReceiveResponse(reply.get());
    EXPECT_EQ(manager->GetCount(), 1);
    EXPECT_TRUE(manager->HasSocket());
    // Closes the socket opened above and takes a reference for its own request, so the count goes
    // from 1 to 2 until the release below.
    manager->JoinTable(nullptr);
    EXPECT_FALSE(manager->HasSocket());
    EXPECT_EQ(manager->GetCount(), 2);
    manager->release();
    // An open event tells the listener and drops nothing.
    manager->OnConnectDidOpen();
    EXPECT_EQ(manager->GetCount(), 1);

    // Made-up addresses with no object behind them. They serve only to be stored and compared, so
    // nothing that calls the listener may run while one is registered.
    IManagerHandler* a = reinterpret_cast<IManagerHandler*>(0x10);
    IManagerHandler* b = reinterpret_cast<IManagerHandler*>(0x20);
    manager->RegisterSocketHandler(a);
    // b is not the registered listener, so this must leave a in place; otherwise a screen closing
    // late could remove its successor's listener.
    manager->UnRegisterSocketHandler(b);
    EXPECT_EQ(manager->GetSocketHandler(), a);
    manager->UnRegisterSocketHandler(a);
    EXPECT_EQ(manager->GetSocketHandler(), nullptr);
}

// The group holds the apps and the player managers; if they held it back, a group nobody else
// refers to would never be freed, and with it the stores and database sessions it holds.
TEST(ManagerGroup, IsFreedWhenItsOwnersLetGoThoughTheManagersItHoldsUseIt)
{
    // Reports its own destruction through a flag that lives outside the inner scope, so the flag
    // can still be read once the group is gone.
    struct Group : QVTemplate::storage::CCoreManagerGroup
    {
        explicit Group(bool* freed) : freed(freed) {}
        ~Group() override { *freed = true; }
        bool* freed;
    };
    bool freed = false;
    {
        Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group(new Group(&freed));
        // The managers get the bare pointer, not the SharedPtr, so the group's count stays at one
        // and the closing brace below drops the last owner.
        group->SetAppsManager(new CAppsManager(group.get()));
        group->SetPlayerManager(Poco::AutoPtr<CPlayerManager>(new CPlayerManager(group.get())));
    }
    EXPECT_TRUE(freed);
}
