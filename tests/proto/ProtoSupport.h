#pragma once
// Shared pieces of the protocol tests: a scratch directory and the user-default store the
// envelope reads the login token from.
#include "QVFramework/userdefault/IQVUserDefault.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace prototest {

// The process's scratch directory for this binary (removed at exit).
const std::string& ScratchDir();

// A user-default store in the scratch directory, installed as the envelope's token store.
Poco::SharedPtr<QVFramework::IQVUserDefault> TokenStore();
void SetStoredToken(const std::string& token);

} // namespace prototest
