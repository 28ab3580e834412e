#pragma once
// Stand-in for the device's key store: one random 256-bit key per alias and install, kept in a file
// readable only by its owner. Product code asks for a key by alias and never stores one itself.
#include <string>
#include <vector>

namespace keystore {

class KeyStore
{
public:
    static const std::size_t kKeySize = 32;

    // Where the key files live. Default: $FELTHAVEN_KEYSTORE_DIR, else <data home>/felthaven/keystore.
    static void SetDirectory(const std::string& directory);
    static std::string GetDirectory();

    // The key of the alias (letters, digits, '_', '-', '.'; not starting with '.'), made on first use.
    // Throws Poco::Exception when the key cannot be read or made.
    static std::vector<unsigned char> GetOrCreateKey(const std::string& alias);
};

} // namespace keystore
