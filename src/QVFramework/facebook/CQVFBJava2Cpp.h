#pragma once
#include "QVFramework/facebook/CQVFBAppRequest.h"
#include "QVFramework/facebook/IQVFacebookHandler.h"

#include <jni.h>

#include <map>
#include <string>
#include <vector>

namespace QVFramework {

// Converters for the Java answers of the Facebook bridge. Null objects and null strings give
// empty values; every local reference taken is released before the next element is read.
std::map<std::string, std::string> jobjectToMap(JNIEnv* env, jobject map);
std::vector<std::map<std::string, std::string>> jobjectToVectorOfMap(JNIEnv* env, jobject collection);
QVFacebook::CQVFBAppRequest jobjectToAppRequest(JNIEnv* env, jobject map);
std::vector<QVFacebook::CQVFBAppRequest> jobjectToVectorOfAppRequest(JNIEnv* env, jobject collection);

// The friend list as Java sends it (a JSON array of objects), one text map per friend: the
// picture member gives its url, objects and arrays their compact JSON text. Not JSON: empty.
std::vector<std::map<std::string, std::string>> FriendListFromJson(const std::string& text);

} // namespace QVFramework
