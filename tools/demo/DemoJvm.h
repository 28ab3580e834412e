#pragma once
// The embedded JVM of the demo, started the way the app starts: the stand-in classes through a
// class loader of their own, libfelthaven.so loaded by a Java loader class so JNI_OnLoad runs
// on a Java thread, and the demo's body run from inside a Java frame of that loader.
#include <functional>
#include <string>
#include <vector>

namespace demo {

// Boots the JVM with the stand-ins' data directory; false with a reason when it cannot.
bool BootJvm(const std::string& dataDir, std::string& error);
// Hands a push message to the app's Java push bridge, which calls the library on a Java thread.
bool DeliverPush(const std::string& message, bool inForeground, bool popNow);
// Runs a named action of a Java stand-in (as a device's user would answer it); false when the
// stand-in refused it (nothing to answer yet).
bool ActOnStandIn(const std::string& owner, const std::string& action, const std::string& arg);
// The calls a Java stand-in has taken of one of its methods: how many, and the arguments of the
// latest as text; false when the stand-in cannot be asked.
bool StandInCalls(const std::string& owner, const std::string& method, int& count, std::vector<std::string>& lastArgs);
// Sets what a Java stand-in answers for one of its methods (set false: its own default again).
bool AnswerStandIn(const std::string& owner, const std::string& method, bool set, const std::string& value);
// Runs the body inside the Java frame; its result is returned.
int RunInJavaFrame(const std::function<int()>& body);

} // namespace demo
