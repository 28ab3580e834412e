#include "app/Config.h"

const std::string Config::s_strProjectShortCode = "BJ";
const std::string Config::s_strJavaPackagePath = "com/velmaris/blackjack";
