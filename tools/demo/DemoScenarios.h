#pragma once
#include <iosfwd>
#include <string>

namespace testserver {
class TestServer;
class GameApi;
class GameWorld;
class Payment;
} // namespace testserver

namespace demo {

struct DemoServer
{
    testserver::TestServer* server = nullptr;
    testserver::GameApi* api = nullptr;
    testserver::GameWorld* world = nullptr;
    testserver::Payment* payment = nullptr;
};

// Threads of this process now; taken right after the server starts, they are the server's.
void NoteServerThreads();

// The services walk-through (no screens): cold start, second start, the update, server and
// database failures, the push token and a purchase, each through the start-up task directly.
// What it finds goes to out; the library's own lines stay on the standard output.
int RunWalkThrough(DemoServer& server, const std::string& cacheDir, std::ostream& out);
// Client CPU time of cold starts of the start-up task alone, the server's threads excluded.
int RunBench(DemoServer& server, int rounds, std::ostream& out);
// CPU seconds so far of the client's threads.
double ClientCpuSeconds();

} // namespace demo
