/*
 * Forwards the shop's requests to the Java purchasing bridge over JNI. Prepare finds the cached
 * bridge object and the wanted method, and each request then makes one call on it. Requests return
 * no result: a missing method is only logged, so an operation that waits for the store learns of
 * it by timing out. The database path is the exception, read at once from a static Java method.
 */
#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/shop/CQVShopJniArrays.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

// Serves both as the JNI class name, with slashes, and as the key of the bridge object in
// QVJniClassCache, so it must match the Java class exactly.
const char* const CQVShopAmazonIAPCpp2Java::CLASS_PATH = "org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java";

namespace {
// Needs the bridge object that the shop's InitJni puts in the cache. Without it the method lookup
// is skipped and the result is false.
bool Prepare(CJniBridgeCall& call, const char* method, const char* signature)
{
    jobject bridge = QVJniClassCache::GetJClassObj(CQVShopAmazonIAPCpp2Java::CLASS_PATH);
    return bridge && call.Method(bridge, CQVShopAmazonIAPCpp2Java::CLASS_PATH, method, signature);
}
} // namespace

void CQVShopAmazonIAPCpp2Java::ListProduct(const std::vector<std::string>& productIds)
{
    CJniBridgeCall call;
    // The signature is JNI's form for a method that takes a String array and returns void; it must
    // change together with the Java method.
    if (!Prepare(call, "listProduct", "([Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("ListProduct END error; jni method not find");
        return;
    }
    // If the array cannot be built, the store is not asked and the waiting refresh gets no answer.
    jobjectArray ids = CQVShopJniArrays::NewStringArray(call, productIds);
    if (ids)
        call.CallVoid(ids);
}

void CQVShopAmazonIAPCpp2Java::Purchase(const std::string& productId)
{
    CJniBridgeCall call;
    if (!Prepare(call, "purchase", "(Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("Purchase END error; jni method not find");
        return;
    }
    call.CallVoid(call.String(productId));
}

std::string CQVShopAmazonIAPCpp2Java::GetShopDBPath()
{
    CJniBridgeCall call;
    std::string path;
    // Called on the class, so Prepare and its bridge object are not used.
    if (!call.Static(CLASS_PATH, "getShopDBPath", "()Ljava/lang/String;") || !call.CallString(path))
    {
        QV_LOG_ERROR("GetShopDBPath End error; jni method not found");
        return std::string();
    }
    return path;
}

void CQVShopAmazonIAPCpp2Java::ListPurchased()
{
    CJniBridgeCall call;
    if (!Prepare(call, "listPurchased", "()V"))
    {
        QV_LOG_ERROR("Purchase END error; jni method not find");
        return;
    }
    call.CallVoid();
}

void CQVShopAmazonIAPCpp2Java::Consume(const std::string& purchaseData)
{
    CJniBridgeCall call;
    if (!Prepare(call, "consume", "(Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("Purchase END error; jni method not find");
        return;
    }
    call.CallVoid(call.String(purchaseData));
}

} // namespace QVFramework
