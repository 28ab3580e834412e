#pragma once
// The build's configuration: static values set at static initialisation. Deployment values
// (hosts, keys) come from the build settings, never from literals here.
#include <string>

class Config
{
public:
    // The app code at the head of the user agent.
    static const std::string s_strProjectShortCode;
    // The app's Java package in JNI form.
    static const std::string s_strJavaPackagePath;

    // The game API: scheme ("http" or "https"), host name (with an optional ":port", no scheme)
    // and path. Scheme and host come from the build settings FH_API_SCHEME and FH_API_HOST.
    static std::string s_strApiScheme;
    static std::string s_strApiHost;
    static std::string s_strApiPath;
};
