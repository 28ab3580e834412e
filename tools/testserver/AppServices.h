#pragma once
// Everything the app talks to, on one server: the game API with its world and tables, the
// payment interface on the same address, and every other registered module (chat, cross-sell,
// notification, pictures); the world's chat room lookup names the chat module's port. The program and the demo's in-process server both use it, so the
// app sees the same peer either way.
#include "testserver/TableClock.h"
#include "testserver/TableEmulator.h"

#include <memory>
#include <string>
#include <vector>

namespace testserver {

class CrossSellService;
class GameApi;
class GameWorld;
class Payment;
class TableModule;
class TestServer;

struct AppServices
{
    GameApi* api = nullptr;
    GameWorld* world = nullptr;
    TableModule* table = nullptr;
    Payment* payment = nullptr;
    // The cross-promotion service, offering its more-games campaigns.
    CrossSellService* crossSell = nullptr;
    // Names of every module installed, in order.
    std::vector<std::string> modules;

    // The clock must outlive the server.
    static AppServices Install(TestServer& server, TableClock& clock,
                               const TableEmulator::Options& table = TableEmulator::Options());
};

} // namespace testserver
