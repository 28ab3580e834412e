#pragma once
// Shared pieces of the shop suites: the payment peer, recording handlers and the log scan.
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"

#include "testserver/Payment.h"
#include "testserver/TestServer.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace shoptest {

// The one payment peer of the binary, started before the first test; the shop's server API
// points at it.
testserver::TestServer& Server();
testserver::Payment& Pay();
// The receipt database the Amazon stand-in names.
const std::string& ReceiptDbPath();

// Waits (bounded) until no shop operation or background settlement runs.
bool ShopIdle();

// Secrets the stand-ins and the tests hand out all carry this marker.
const char* const kSecretMarker = "SECRET";
// Captured log lines carrying the marker.
std::vector<std::string> SecretLines();

struct PurchaseEvents : QVFramework::IQVShopPurchaseHandler
{
    void OnTransactionBuying() override;
    void OnTransactionSuccess() override;
    void OnTransactionFail(const char* reason, QVFramework::QVShop::EQVShopRetCode code) override;

    // Bounded wait for n outcomes (successes plus failures).
    bool WaitOutcomes(int n, long ms = 15000);
    // Bounded wait until the store's purchase screen has been asked for.
    bool WaitBuying(long ms = 15000);
    int Buying();
    int Successes();
    std::vector<std::pair<std::string, int>> Fails();

    std::mutex m;
    std::condition_variable cv;
    int buying = 0;
    int successes = 0;
    std::vector<std::pair<std::string, int>> fails;
};

struct RefreshEvents : QVFramework::IQVShopHandler
{
    void OnSuccess() override;
    void OnFail(const char* reason, int code) override;
    bool WaitOutcomes(int n, long ms = 15000);

    std::mutex m;
    std::condition_variable cv;
    int successes = 0;
    std::vector<std::pair<std::string, int>> fails;
};

} // namespace shoptest
