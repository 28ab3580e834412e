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

// The walk-through: cold start, second start, then the update, server and database failures.
int RunWalkThrough(DemoServer& server, const std::string& cacheDir);
// Client CPU time of cold starts against the in-process server, the server's threads excluded.
int RunBench(DemoServer& server, const std::string& cacheDir, int rounds);

} // namespace demo
