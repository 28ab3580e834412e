#pragma once
// Counting what the test server's game API saw: requests of one command, or requests whose
// getinfo names one query.
#include "testserver/GameApi.h"

#include <string>
#include <vector>

namespace seenrequests {

int CountCommand(const std::vector<testserver::GameApi::Seen>& seen, const std::string& command);
int CountQuery(const std::vector<testserver::GameApi::Seen>& seen, const std::string& query);

} // namespace seenrequests
