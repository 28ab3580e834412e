/*
 * Sends requests to the Java billing bridge. Each public method looks up its Java method through
 * Prepare and then makes a void call; results come back later through the native callbacks on Java
 * threads. A failed lookup is only logged, so the caller gets no sign of it, and a purchase
 * waiting for an answer then ends by its timeout.
 */
#include "QVFramework/shop/googleplay/CQVShopGooglePlayCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/shop/CQVShopJniArrays.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

const char* const CQVShopGooglePlayCpp2Java::CLASS_PATH = "org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java";

namespace {
// False when the class cache has no bridge object or the method lookup fails. Name and signature
// must match the Java method exactly: "([Ljava/lang/String;)V" is one String array and no return
// value.
bool Prepare(CJniBridgeCall& call, const char* method, const char* signature)
{
    jobject bridge = QVJniClassCache::GetJClassObj(CQVShopGooglePlayCpp2Java::CLASS_PATH);
    return bridge && call.Method(bridge, CQVShopGooglePlayCpp2Java::CLASS_PATH, method, signature);
}
} // namespace

void CQVShopGooglePlayCpp2Java::ListProduct(const std::vector<std::string>& productIds)
{
    CJniBridgeCall call;
    if (!Prepare(call, "listProduct", "([Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("ListProduct END error; jni method not find");
        return;
    }
    jobjectArray ids = CQVShopJniArrays::NewStringArray(call, productIds);
    // Without the array the Java method is not called at all.
    if (!ids)
        return;
    call.CallVoid(ids);
}

void CQVShopGooglePlayCpp2Java::Purchase(const std::string& productId, const std::string& payload)
{
    CJniBridgeCall call;
    if (!Prepare(call, "purchase", "(Ljava/lang/String;Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("Purchase END error; jni method not find");
        return;
    }
    call.CallVoid(call.String(productId), call.String(payload));
}

void CQVShopGooglePlayCpp2Java::ListPurchased()
{
    CJniBridgeCall call;
    if (!Prepare(call, "listPurchased", "()V"))
    {
        QV_LOG_ERROR("Purchase END error; jni method not find");
        return;
    }
    call.CallVoid();
}

void CQVShopGooglePlayCpp2Java::Consume(const std::string& purchaseData)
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
