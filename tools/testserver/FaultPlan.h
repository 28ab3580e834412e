#pragma once
// Faults on switches, for a run of the server program against an app: the game API's and the
// payment interface's scripted misbehaviours and the table's transaction and socket faults, by
// request, once, a number of times, or at a rate. One switch is one fault:
//
//   KIND[:TARGET][*COUNT][@EVERY]
//
//   HTTP (EVERY: every Nth matching request)
//     TARGET  controller/action         requests of that command
//             ?query                    requests that carry that getinfo query (?client_info)
//             controller/action?query   both
//             none                      any request of the game API (the payment interface's
//                                       requests only when named: gpayment/..., amazon_payment/...,
//                                       ?iap_product_list, ?amazon_iap_product_list)
//     http-NNN  an HTTP error status      failure   "suc" 0 with an error code (refuse)
//     non-json  a page that is not JSON   salt      the session has expired (not for payment)
//     stall     no answer (delay for good) drop     the connection closes mid-answer
//   table (EVERY: once every that many seconds of the table's clock)
//     txn-drop, txn-duplicate, txn-reorder, txn-repeat (again in a later frame),
//     txn-late (held past two frames), player-txn-drop, refuse:ACTION (the table's refusal
//     10003; ACTION a command, game/claim_reward or claim_reward, or a perform_act type such as
//     bj_set_bet), out-of-sync:ACTION
//     (refused 20000, the number one past the player's: nothing of his there),
//     out-of-sync-real:ACTION (a perform_act type: a gift he sends first moves his number on, so
//     the refusal names a transaction that exists and the request can be sent again), socket-close
//     (every table socket open then; it waits, not spent, until one is open: once means the first
//     table socket)
//
//   COUNT: how many times (default 1; -1 for ever, the default with EVERY). txn-reorder goes in
//   once and txn-repeat and txn-late a number of times, unless at a rate.
#include <string>
#include <vector>

namespace testserver {

class GameApi;
class Payment;
class TableEmulator;

class FaultPlan
{
public:
    struct Fault
    {
        std::string kind;
        std::string target;
        int count = 1;  // -1: for ever
        int every = 0;  // 0: at once
        long long nextDue = 0;
    };

    // False, with the reason, for a switch that does not read.
    bool Add(const std::string& spec, std::string& error);
    const std::vector<Fault>& Faults() const { return m_faults; }
    // The game API's faults, installed at once.
    void InstallHttp(GameApi& api) const;
    // The faults aimed at the payment interface's requests, installed at once.
    void InstallPayment(Payment& payment) const;
    // The table's faults that are due by the table's clock (the program calls it several times a second).
    void Tick(TableEmulator& table, long long now);
    // Closes every table socket open now; false when none was.
    static bool CloseOpenSockets(TableEmulator& table);
    static bool IsHttp(const std::string& kind);
    static bool IsPaymentTarget(const std::string& target);

private:
    // A target's command and getinfo query (either may be empty).
    static void SplitTarget(const std::string& target, std::string& command, std::string& query);
    // Whether the fault did something (a socket-close finds no socket open); a refusal is made for
    // that many requests.
    static bool Apply(TableEmulator& table, const Fault& f, int times = 1);
    std::vector<Fault> m_faults;
};

} // namespace testserver
