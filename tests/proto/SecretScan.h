#pragma once
// Every test of this binary registers the secrets it hands the library (login tokens the test
// server issues, passcodes, Facebook tokens); after the last test, all standard output and every
// console-log line written meanwhile is searched for them.
#include <string>

namespace prototest {

void RegisterSecret(const std::string& value);

} // namespace prototest
