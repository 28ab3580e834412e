# Deployment settings: hosts, schemes and keys. Values come from the environment or from an
# untracked settings file (settings.local.cmake, see settings.example.cmake); the defaults point
# at the local test server. Nothing secret is ever written into the source tree.
if(EXISTS ${CMAKE_SOURCE_DIR}/settings.local.cmake)
  include(${CMAKE_SOURCE_DIR}/settings.local.cmake)
endif()

macro(fh_setting name default)
  if(DEFINED ENV{${name}})
    set(${name} "$ENV{${name}}" CACHE STRING "" FORCE)
  else()
    set(${name} "${default}" CACHE STRING "")
  endif()
  list(APPEND FH_SETTING_NAMES ${name})
endmacro()

fh_setting(FH_API_SCHEME "http")
fh_setting(FH_API_HOST "127.0.0.1:18080")
fh_setting(FH_XS_URL "http://127.0.0.1:18080/xs")
fh_setting(FH_XS_APP_ID "felthaven-local")
fh_setting(FH_XS_SECRET_KEY "")
fh_setting(FH_CHAT_USER_AGENT "Felthaven-Chat/1.0")

set(FH_SETTINGS_HEADER ${CMAKE_BINARY_DIR}/generated/FelthavenSettings.h)
set(_body "// Generated from the build settings; do not edit.\n#pragma once\n")
foreach(n ${FH_SETTING_NAMES})
  string(REPLACE "\\" "\\\\" v "${${n}}")
  string(REPLACE "\"" "\\\"" v "${v}")
  string(APPEND _body "#define ${n} \"${v}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${FH_SETTINGS_HEADER} CONTENT "${_body}")
target_include_directories(fh_deps INTERFACE ${CMAKE_BINARY_DIR}/generated)
