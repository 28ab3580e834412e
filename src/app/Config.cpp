#include "app/Config.h"

#include "FelthavenSettings.h"

const std::string Config::s_strProjectShortCode = "BJ";
const std::string Config::s_strJavaPackagePath = "com/velmaris/blackjack";

std::string Config::s_strApiScheme = FH_API_SCHEME;
std::string Config::s_strApiHost = FH_API_HOST;
std::string Config::s_strApiPath = "/api/dlv_api.php";
