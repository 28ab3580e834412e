#pragma once

namespace QVFramework {
namespace QVFacebook {

// The Java side's session state, passed through unchanged: 3 is an opened session, 2 or less
// means not logged in.
typedef int EQVFBSessionState;

} // namespace QVFacebook
} // namespace QVFramework
