#pragma once
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <json/json.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

// The game server's payment interface as the shop uses it: the product list (no token), the
// purchase payload and the Google Play and Amazon verifications, with a credit ledger that credits
// a purchase once however often it is verified (a resume and a purchase may race, and a purchase
// whose settlement failed is verified again), and pays an order once: another receipt naming an
// order it has paid (a Google Play "orderId", an Amazon request id) is refused.
class Payment : public Module
{
public:
    // A scripted answer for the next matching requests.
    struct Outcome
    {
        enum Kind
        {
            kAnswer,    // {"suc":suc,"vstatus":vstatus} (vstatus left out when !hasVstatus)
            kNonJson,   // an HTML page with 200
            kDrop,      // the connection closed before any byte of the body
            kHttpError, // the HTTP status below with a plain-text body
            kStall,     // no answer until the server stops
        };
        Kind kind = kAnswer;
        int suc = 1;
        bool hasVstatus = true;
        int vstatus = 1; // 1 credits the purchase
        int status = 500; // kHttpError
        int times = 1;   // requests it applies to; -1 for ever
        int every = 1;   // applies to every Nth request of the command only (1: each one)
        int matched = 0; // requests of the command seen so far, for every
        // kAnswer: the request is carried out (a purchase credited) but the reply leaves this late,
        // as when the server stalls past the client's time-out and then answers.
        long delayMs = 0;
    };

    struct Seen
    {
        std::string command; // "gpayment/verify", "amazon_payment/verify", "gpayment/gen_payload", "product_list"
        std::map<std::string, std::string> fields;
        std::string userAgent;
        bool formOk = false;
        std::string formError;
    };

    static const char* const kPath; // "/api/dlv_api.php"
    static const char* const kGoogleVerify;
    static const char* const kAmazonVerify;
    static const char* const kPayload;
    static const char* const kProductList;

    explicit Payment(std::string path = kPath);

    const char* name() const override { return "payment"; }
    void install(TestServer& server) override;

    // A product list, payload or verification request (the rest of the game API is not).
    static bool IsPaymentRequest(const RecordedRequest& request);

    void setProducts(bool amazon, const Json::Value& list);
    // Null: the reply's getinfo leaves the list out.
    Json::Value products(bool amazon) const;

    // Queues an outcome for a command (see Seen::command).
    void script(const std::string& command, const Outcome& outcome);
    void clearScripts();

    // Credits per purchase (Google Play purchase data, Amazon request id).
    int credits(const std::string& purchaseKey) const;
    // Called once per purchase credited, outside the module's lock, with the buyer's token and the
    // product bought (from the product list; null when the list does not name it): whoever keeps
    // the accounts pays the pack out.
    typedef std::function<void(const std::string& token, const Json::Value& product)> CreditHandler;
    void onCredit(CreditHandler handler);
    int totalCredits() const;
    std::vector<Seen> seen() const;
    int count(const std::string& command) const;
    // Forgets scripts, ledger and seen requests; restores the default products.
    void reset();

private:
    void handle(Exchange& ex);
    bool take(const std::string& command, Outcome& out);

    std::string m_path;
    mutable std::mutex m_mutex;
    Json::Value m_products;
    Json::Value m_amazonProducts;
    std::map<std::string, std::deque<Outcome>> m_scripts;
    std::map<std::string, int> m_ledger;
    std::map<std::string, std::string> m_paidOrders; // order -> the receipt it was paid for
    std::vector<Seen> m_seen;
    int m_payloads = 0;
    CreditHandler m_onCredit;
};

} // namespace testserver
