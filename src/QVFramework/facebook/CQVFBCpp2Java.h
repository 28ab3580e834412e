#pragma once
#include <map>
#include <string>
#include <vector>

namespace QVFramework {

// The static Facebook calls into "org/qvframework/qvfacebook/QVFBCpp2Java"; handler is the
// handle-table id Java passes back with the answer (0: none).
class CQVFBCpp2Java
{
public:
    static const char* const kClassName;
    typedef std::map<std::string, std::string> TextMap;

    CQVFBCpp2Java() = delete;

    static void Login(int handler, const std::vector<std::string>& permissions, bool flag);
    static void Logout();
    static void PublishInstall();
    // -1 when the method cannot be found.
    static int GetActiveSessionState();
    // Empty when the method cannot be found. The token is never logged.
    static std::string GetAccessToken();
    static void GetUserInfo(int handler, const std::vector<std::string>& fields);
    static void GetFriendList(int handler, const std::vector<std::string>& fields);
    static void PostToWall(int handler, const TextMap& params);
    static void SendRequest(int handler, const TextMap& params);
    static void GetOutstandingRequests(int handler);
    static void GetRequest(int handler, const std::string& requestId);
    static void DeleteRequest(int handler, const std::string& requestId);
    static void GetDataWithGraphPath(int handler, const std::string& graphPath);
    static void PostWithGraphPath(int handler, const std::string& graphPath, const TextMap& params);
};

} // namespace QVFramework
