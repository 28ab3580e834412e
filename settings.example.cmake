# Copy to settings.local.cmake (untracked) to point the build at a deployment.
# Environment variables of the same names win over this file.
# set(FH_API_SCHEME "https" CACHE STRING "")
# set(FH_CHAT_SCHEME "https" CACHE STRING "")
# set(FH_API_HOST "api.example.invalid" CACHE STRING "")
# set(FH_XS_URL "https://xs.example.invalid" CACHE STRING "")
# set(FH_XS_APP_ID "" CACHE STRING "")
# set(FH_XS_SECRET_KEY "" CACHE STRING "")
# set(FH_CONTENT_HOST "https://content.example.invalid" CACHE STRING "")
# set(FH_APP_DOWNLOAD_LINK "https://store.example.invalid/felthaven" CACHE STRING "")
# set(FH_SUPPORT_LINK "https://support.example.invalid" CACHE STRING "")
# set(FH_GA_TRACKING_ID "" CACHE STRING "")
# set(FH_GRAPH_HOST "graph.example.invalid" CACHE STRING "")
