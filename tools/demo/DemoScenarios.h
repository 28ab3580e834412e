#pragma once
#include <string>

namespace testserver {
class TestServer;
class GameApi;
class GameWorld;
} // namespace testserver

namespace demo {

struct DemoServer
{
    testserver::TestServer* server = nullptr;
    testserver::GameApi* api = nullptr;
    testserver::GameWorld* world = nullptr;
};

// Threads of this process now; taken right after the server starts, they are the server's.
void NoteServerThreads();

// The services walk-through (no screens): cold start, second start, the update, server and
// database failures, the push token and a purchase, each through the start-up task directly.
int RunWalkThrough(DemoServer& server, const std::string& cacheDir);
// Client CPU time of cold starts of the start-up task alone, the server's threads excluded.
int RunBench(DemoServer& server, const std::string& cacheDir, int rounds);
// CPU seconds so far of the client's threads.
double ClientCpuSeconds();

} // namespace demo
