/*
 * Holds what the shop tests share: a global environment that runs once around the whole test
 * program, accessors to the test server and its payment peer, and recorders for shop callbacks.
 * Set-up starts the server and points the shop's server calls at it, so the accessors are usable
 * only after that. The recorders count callbacks under a mutex and wake waiters, which lets a test
 * block until background work has reported or a timeout has passed.
 */
#include "ShopTestSupport.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/shop/amazon/CListProductRunnable_AmazonIAP.h"
#include "QVFramework/shop/googleplay/CListProductRunnable_GooglePlay.h"
#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopBackgroundWork.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/amazon/CResumePurchaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/googleplay/CResumePurchaseRunnable_GooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/amazon/QVShopDB_AmazonIAP.h"
#include "android/ConsoleLog.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace QVFramework;

namespace shoptest {
namespace {

struct Peer
{
    // Owns the server. The payment pointer beside it is not owning and stays null until the
    // environment installs the handler.
    std::unique_ptr<testserver::TestServer> server;
    testserver::Payment* payment = nullptr;
    std::string dbPath;
};

Peer& ThePeer()
{
    // Built on first use, so it does not depend on the initialisation order of other statics.
    static Peer p;
    return p;
}

// Before any test, on the main thread (which, like the render thread, finds the app's classes):
// the logger, the peer, both shops (the Amazon one registers its bridge class) and the receipt
// database path the Amazon stand-in hands out.
class ShopEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* logger = new CConsoleLogger(); // the holder owns it
        logger->SetLevel(IQVLogger::LOG_LEVEL_DEBUG);
        Singleton<QVLoggerUtil>::Instance()->SetQVLogger(logger);
        android::LogCapture::SetEcho(false);
        android::LogCapture::Enable(true);

        Peer& p = ThePeer();
        p.server.reset(new testserver::TestServer(testserver::TestServer::Options()));
        // Installed before the server starts, so no request can arrive ahead of its handler.
        p.payment = &p.server->install<testserver::Payment>();
        p.server->start();

        ASSERT_NE(CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_GOOGLEPLAY), nullptr);
        ASSERT_NE(CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_AMAZON), nullptr);
        const std::string url = p.server->url("");
        const std::string host = url.substr(std::string("http://").size());
        CQVShopServerApiUtils::SetServerApiScheme("http");
        CQVShopServerApiUtils::SetServerApiHost(host.substr(0, host.find('/')));
        CQVShopServerApiUtils::SetServerApiPath(testserver::Payment::kPath);

        p.dbPath = jvmharness::DataDir() + "/receipts.db";
        jvmharness::StandInScript amazon("org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java");
        amazon.Set("getShopDBPath", p.dbPath);
        ASSERT_EQ(QVShopDB_AmazonIAP::getInstance()->GetPath(), p.dbPath);
    }

    void TearDown() override
    {
        // Background work may still be talking to the server, so it gets time to finish before the
        // server stops.
        ShopIdle();
        ThePeer().server->stop();
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ShopEnvironment());

} // namespace

testserver::TestServer& Server()
{
    return *ThePeer().server;
}

testserver::Payment& Pay()
{
    return *ThePeer().payment;
}

const std::string& ReceiptDbPath()
{
    return ThePeer().dbPath;
}

bool ShopIdle()
{
    // The limit applies to each wait, not to the total: seven waits in a row can take up to about
    // 140 seconds.
    const long ms = 20000;
    bool ok = CListProductRunnable_GooglePlay::WaitUntilIdle(ms) && CPurchaseRunnable_GooglePlay::WaitUntilIdle(ms) &&
              CResumePurchaseRunnable_GooglePlay::WaitUntilIdle(ms) && CListProductRunnable_AmazonIAP::WaitUntilIdle(ms) &&
              CPurchaseRunnable_AmazonIAP::WaitUntilIdle(ms) && CResumePurchaseRunnable_AmazonIAP::WaitUntilIdle(ms);
    // The wait stands before ok so that it runs even when an earlier one timed out. Within the
    // chain above, the first timeout skips the rest.
    return CQVShopBackgroundWork::WaitIdle(ms) && ok;
}

std::vector<std::string> SecretLines()
{
    std::vector<std::string> out;
    for (const std::string& line : android::LogCapture::Lines())
        if (line.find(kSecretMarker) != std::string::npos)
            out.push_back(line);
    return out;
}

void PurchaseEvents::OnTransactionBuying()
{
    std::lock_guard<std::mutex> l(m);
    ++buying;
    cv.notify_all();
}

void PurchaseEvents::OnTransactionSuccess()
{
    std::lock_guard<std::mutex> l(m);
    ++successes;
    cv.notify_all();
}

void PurchaseEvents::OnTransactionFail(const char* reason, QVShop::EQVShopRetCode code)
{
    std::lock_guard<std::mutex> l(m);
    // A null reason is stored as an empty string, because a std::string cannot be built from null.
    fails.emplace_back(reason ? reason : "", static_cast<int>(code));
    cv.notify_all();
}

bool PurchaseEvents::WaitOutcomes(int n, long ms)
{
    std::unique_lock<std::mutex> l(m);
    // Successes and failures count together, from the recorder's creation and not from this call:
    // one of each satisfies n = 2. Returns at once if the count is already reached, and false on
    // timeout.
    return cv.wait_for(l, std::chrono::milliseconds(ms),
                       [&] { return successes + static_cast<int>(fails.size()) >= n; });
}

bool PurchaseEvents::WaitBuying(long ms)
{
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return buying > 0; });
}

int PurchaseEvents::Buying()
{
    std::lock_guard<std::mutex> l(m);
    return buying;
}

int PurchaseEvents::Successes()
{
    std::lock_guard<std::mutex> l(m);
    return successes;
}

std::vector<std::pair<std::string, int>> PurchaseEvents::Fails()
{
    // Returns a copy made under the lock, so the caller can read it while further callbacks
    // arrive.
    std::lock_guard<std::mutex> l(m);
    return fails;
}

void RefreshEvents::OnSuccess()
{
    std::lock_guard<std::mutex> l(m);
    ++successes;
    cv.notify_all();
}

void RefreshEvents::OnFail(const char* reason, int code)
{
    std::lock_guard<std::mutex> l(m);
    fails.emplace_back(reason ? reason : "", code);
    cv.notify_all();
}

// Counts in the same way as the purchase recorder, so a second refresh on the same object needs n
// = 2.
bool RefreshEvents::WaitOutcomes(int n, long ms)
{
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::milliseconds(ms),
                       [&] { return successes + static_cast<int>(fails.size()) >= n; });
}

} // namespace shoptest
