#pragma once
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/http/IQVHttp.h"

#include <json/json.h>

#include <string>

namespace QVFramework {

class CQVHttp;

// The shop's client of the game server's payment interface. Settings are process-wide; every
// request goes through the shop's own HTTP client and blocks the calling thread until it is done.
class CQVShopServerApiUtils
{
public:
    virtual ~CQVShopServerApiUtils() {}

    static void SetServerApiScheme(const std::string& v);
    static std::string GetServerApiScheme();
    static void SetServerApiHost(const std::string& v);
    static std::string GetServerApiHost();
    static void SetServerApiPath(const std::string& v);
    static std::string GetServerApiPath();
    static void SetToken(const std::string& v);
    static std::string GetToken();
    static void SetOpenUdid(const std::string& v);
    static std::string GetOpenUdid();
    static void SetUserId(const std::string& v);
    static std::string GetUserId();
    static void SetCurCode(const std::string& v);
    static std::string GetCurCode();
    static void SetGetInfo(const std::string& v);
    static std::string GetGetInfo();
    static void SetUserAgent(const std::string& v);
    static std::string GetUserAgent();
    static void SetMode(int v);
    static int GetMode();

    static CQVHttp* GetQVHttp();
    // Seconds each try of a request may wait (30 unless a test shortens it).
    static void SetRequestTimeout(unsigned int seconds);
    static unsigned int GetRequestTimeout();

    void OnReceiveResponse(const void* sender, IQVHttp::QVHttpOutputParam& output);

    Json::Value ListProduct();
    Json::Value ListProduct(CQVShopFactory::EQVShop kind);
    std::string GeneratePayload(const std::string& productId);
    int Verify_GooglePlay(const std::string& purchaseData, const std::string& signature);
    int Verify_AmazonIAP(const std::string& requestId, const std::string& productId, const std::string& purchaseToken,
                         const std::string& amazonUserId, const std::string& price);
    int Verify_Ios(const std::string& receipt, const std::string& price);

    // The reply steps of the calls above, without the request: each reads a body the server sent.
    // Maps a verify reply to a result code (see the .cpp).
    static int MapVerifyReply(bool jobSucceeded, const std::string& body);
    // The product list of a reply (null when the reply has none).
    static Json::Value MapProductListReply(const std::string& body, CQVShopFactory::EQVShop kind);
    // The payload of a reply (empty when the reply has none).
    static std::string MapPayloadReply(const std::string& body);

private:
    struct Reply
    {
        bool ok = false;   // the job succeeded
        std::string body;
    };
    Reply Post(const char* what, const IQVHttp::QVFieldMap& fields);
    static std::string Url();

    static Json::Value s_null;
};

} // namespace QVFramework
