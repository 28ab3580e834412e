#pragma once
// Purchases in screen tests: the payment peer and the Google Play shop signed in as the player.
#include "testserver/Payment.h"
#include "testserver/TestServer.h"

namespace screentest {

// The payment peer on a listener of its own (it answers on the game API's path), with the
// shop's server settings pointed at it for as long as it lives.
class PaymentPeer
{
public:
    PaymentPeer();
    testserver::Payment& payment() { return *m_payment; }

private:
    testserver::TestServer m_server;
    testserver::Payment* m_payment;
};

// The Google Play shop with the core's stored log-in token and this player id, as the start-up
// leaves it.
void SignInShop(long long pid);

} // namespace screentest
