/*
 * Keeps integer keys and text values in an SQLite table behind a memory cache. Opening copies a
 * seed file if there is no database yet, creates the table if needed, loads every row and then
 * encrypts secrets found in the clear. The typed getters and setters convert to and from text and
 * go through GetString and SetString, which share the cache under m_lock. Secrets are plain text
 * in the cache and are sealed with AES-256-GCM only on their way to a row. Worker codes become
 * exceptions in ThrowForCode, and codes it does not list become a false result or a general
 * exception.
 */
#include "QVFramework/userdefault/CQVUserDefault.h"

#include "DIDoruduzorOru/DBModules/CDbWorker.h"

#include <locale>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Tuple.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "QVFramework/logging/QVException.h"
#include "keystore/KeyStore.h"

namespace QVFramework {

using DIDoruduzorOru::DBModules::CDbProcedureAdaptor;
using DIDoruduzorOru::DBModules::CDbWorker;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::use;

const char* const CQVUserDefault::kCoreStoreFileName = "UserDefault.db";
const char* const CQVUserDefault::kKeyAlias = "UserDefault";

namespace {

// Stored form of an encrypted value: marker, then base64 of nonce | ciphertext | tag. The marker tells
// it apart from a value an older build stored in the clear.
const std::string kSealedMarker = "qvsealed1:";
// Seal and Unseal both cut the stored bytes by these two sizes, so changing either makes values
// already on disk unreadable.
const std::size_t kNonceSize = 12;
const std::size_t kTagSize = 16;

// Lets the smart pointer free the context on every way out, including the throws in Seal.
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
typedef std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> CipherCtx;

// The key number is authenticated with the value, so a sealed value cannot be moved to another key.
std::string AssociatedData(int key) { return "UserDefault/" + std::to_string(key); }

std::string Base64(const std::string& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    // Zero turns off the encoder's line breaks, so the stored text is one unbroken line.
    encoder.rdbuf()->setLineLength(0);
    encoder << bytes;
    // Closing flushes the last incomplete group and its padding; reading the stream earlier could
    // lose the final bytes.
    encoder.close();
    return out.str();
}

bool FromBase64(const std::string& text, std::string& bytes)
{
    try
    {
        std::istringstream in(text);
        Poco::Base64Decoder decoder(in);
        std::ostringstream out;
        out << decoder.rdbuf();
        bytes = out.str();
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

std::string Seal(const std::vector<unsigned char>& key, int keyNumber, const std::string& plain)
{
    // GCM must not see the same nonce twice under one key, so each call draws a new one. Sealing
    // the same value twice therefore gives different text, and only plain values can be compared
    // for equality.
    unsigned char nonce[kNonceSize];
    if (RAND_bytes(nonce, sizeof nonce) != 1)
        throw QVDbFoundationException("cannot seal value: no random bytes");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    const std::string aad = AssociatedData(keyNumber);
    // A 5-byte value takes 12 + 5 + 16 = 33 bytes here, which become 44 base64 characters, or 54
    // with the 10-character marker.
    std::string sealed(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char* outBytes = reinterpret_cast<unsigned char*>(&sealed[0]);
    std::copy(nonce, nonce + kNonceSize, outBytes);
    int len = 0;
    int total = 0;
    // The cipher is chosen first without a key because the nonce length has to be set before the
    // key and nonce are loaded. The update with a null output only feeds in the associated data
    // and encrypts nothing.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), outBytes + kNonceSize, &len,
                                reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1;
    // By now len holds the ciphertext size from the last update, no longer the associated data's
    // length.
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), outBytes + kNonceSize + total, &len) == 1;
    total += len;
    // The tag exists only after the final step, so this call cannot move above it.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, outBytes + kNonceSize + total) == 1;
    if (!ok || static_cast<std::size_t>(total) != plain.size())
        throw QVDbFoundationException("cannot seal value");
    return kSealedMarker + Base64(sealed);
}

// False when the value does not authenticate under this install's key.
bool Unseal(const std::vector<unsigned char>& key, int keyNumber, const std::string& stored, std::string& plain)
{
    std::string sealed;
    // The length test must precede the subtraction below, which is unsigned and would wrap: 20
    // decoded bytes are fewer than 28 and are refused here, while exactly 28 would mean an empty
    // ciphertext.
    if (!FromBase64(stored.substr(kSealedMarker.size()), sealed) || sealed.size() < kNonceSize + kTagSize)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t cipherSize = sealed.size() - kNonceSize - kTagSize;
    const std::string aad = AssociatedData(keyNumber);
    std::string out(cipherSize, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    unsigned char tag[kTagSize];
    // Copied because the control call takes a non-const pointer, while the decoded bytes are read
    // through a const one.
    std::copy(bytes + kNonceSize + cipherSize, bytes + sealed.size(), tag);
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(&out[0]), &len, bytes + kNonceSize,
                                static_cast<int>(cipherSize)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
    int finalLen = 0;
    // The final step is where the tag is checked. Until it succeeds, the bytes in out are
    // decrypted but not authenticated and must not reach the caller.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(&out[0]) + len, &finalLen) == 1;
    if (!ok)
    {
        OPENSSL_cleanse(&out[0], out.size());
        return false;
    }
    // The caller's string changes only on success.
    plain.swap(out);
    return true;
}

bool IsSealed(const std::string& stored) { return stored.compare(0, kSealedMarker.size(), kSealedMarker) == 0; }

// Returns normally for a code that is not listed, so each caller needs its own fallback after this
// call.
void ThrowForCode(int code)
{
    switch (code)
    {
    case -19200:
        throw QVDbFoundationDataException();
    case -19201:
        throw QVDbFoundationAuthorizationDeniedException();
    case -19202:
        throw QVDbFoundationSessionUnavailableException();
    case -19203:
        throw QVDbFoundationCantOpenFileException();
    case -19204:
        throw QVDbFoundationCorruptImageException();
    case -19205:
        throw QVDbFoundationConstraintViolationException();
    case -7:
        throw QVDbFoundationException();
    default:
        break;
    }
}

} // namespace

CQVUserDefault::CQVUserDefault(const std::string& dbPath, const std::string& seedPath)
{
    try
    {
        Poco::File file(dbPath);
        if (!file.exists())
        {
            Poco::Path parent = Poco::Path(dbPath).parent();
            if (!parent.toString().empty())
                DIDoruduzorOru::DBModules::CDbWorker::CreatePrivateFolders(parent.toString());
            if (!seedPath.empty())
            {
                // The seed is used only when the database file does not exist, so it never
                // overwrites stored values. The copy is then restricted to reading and writing by
                // its owner.
                Poco::File(seedPath).copyTo(dbPath);
                ::chmod(dbPath.c_str(), S_IRUSR | S_IWUSR);
            }
        }
        CDbWorker::RegisterConnector();
    }
    catch (const Poco::Exception& e)
    {
        throw QVDbFoundationPathInvalidException(e.displayText(), e.code());
    }

    try
    {
        // Only the file name counts, not its folder. For any other name the key set stays empty,
        // IsSealedKey is false for every key and the key store is not asked for a key.
        if (Poco::Path(dbPath).getFileName() == kCoreStoreFileName)
        {
            m_setSealedKeys = {eUSERDEFAULT_TOKEN, eUSERDEFAULT_FB_TOKEN};
            try
            {
                m_vecKey = keystore::KeyStore::GetOrCreateKey(kKeyAlias);
            }
            catch (const Poco::Exception& e)
            {
                throw QVDbFoundationException("key store unavailable", e.displayText());
            }
        }

        m_pDbWorker = new CDbWorker(dbPath);
        int code = 0;
        try
        {
            code = m_pDbWorker->Init();
        }
        catch (const Poco::Exception& e)
        {
            throw QVDbFoundationPathInvalidException(e.displayText(), e.code());
        }
        // Only negative codes count as failure here, unlike ExecuteQuery, which accepts nothing
        // but 0.
        if (code < 0)
        {
            ThrowForCode(code);
            throw QVDbFoundationException(code);
        }
        // The order matters: the table must exist before it is read, and reading collects the
        // clear values that the migration then rewrites. The encryption key has to be loaded
        // before either of the last two steps.
        WriteDBToDevice();
        ReadDBToMemory();
        MigrateClearValues();
    }
    catch (...)
    {
        m_pDbWorker = nullptr;
        // The destructor does not run when the constructor throws, so the key is wiped here too.
        OPENSSL_cleanse(m_vecKey.data(), m_vecKey.size());
        throw;
    }
}

CQVUserDefault::~CQVUserDefault()
{
    m_pDbWorker = nullptr;
    OPENSSL_cleanse(m_vecKey.data(), m_vecKey.size());
}

// Has three outcomes: true for code 0, an exception for a code ThrowForCode lists, and false for
// any other.
bool CQVUserDefault::ExecuteQuery(CDbProcedureAdaptor& adaptor)
{
    const int code = m_pDbWorker->Invoke(adaptor);
    if (code == 0)
        return true;
    ThrowForCode(code);
    return false;
}

bool CQVUserDefault::WriteDBToDevice()
{
    CDbProcedureAdaptor adaptor;
    int exists = 0;
    // The query returns no row when the table is missing, which leaves exists at its initial 0.
    adaptor << "SELECT 1 FROM sqlite_master WHERE type='table' AND name='UserDefault'", into(exists);
    bool result = ExecuteQuery(adaptor);
    if (result && exists == 0)
    {
        adaptor.Reset();
        // The primary key on key is what makes the INSERT OR REPLACE of WriteRow overwrite a row
        // instead of adding a second one.
        adaptor << "CREATE TABLE UserDefault (key INTEGER PRIMARY KEY, value TEXT)";
        result = ExecuteQuery(adaptor);
    }
    return result;
}

bool CQVUserDefault::ReadDBToMemory()
{
    std::vector<Poco::Tuple<int, std::string>> rows;
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT key, value FROM UserDefault", into(rows);
    const bool result = ExecuteQuery(adaptor);
    // The cache and both key lists are replaced only after a successful query, so a failed read
    // leaves them as they were.
    if (result)
    {
        Poco::Mutex::ScopedLock lock(m_lock);
        m_mapCache.clear();
        m_vecClearSealedKeys.clear();
        m_setUnwrittenKeys.clear();
        for (const Poco::Tuple<int, std::string>& row : rows)
        {
            const int key = row.get<0>();
            const std::string& stored = row.get<1>();
            if (!IsSealedKey(key) || stored.empty())
            {
                m_mapCache[key] = stored;
            }
            else if (!IsSealed(stored))
            {
                m_mapCache[key] = stored;
                m_vecClearSealedKeys.push_back(key);
                // The file holds it in the clear, not as this store writes it.
                m_setUnwrittenKeys.insert(key);
            }
            else
            {
                // A value that does not authenticate (another install's key) is treated as absent.
                std::string plain;
                // The unreadable row stays in the file. GetString reports the key as missing, and
                // the next SetString finds no cached value and so replaces the row.
                if (Unseal(m_vecKey, key, stored, plain))
                    m_mapCache[key] = plain;
            }
        }
    }
    return result;
}

void CQVUserDefault::MigrateClearValues()
{
    Poco::Mutex::ScopedLock lock(m_lock);
    // A key whose write returns false stays in m_setUnwrittenKeys, so setting the same value later
    // still writes it. Its row is also still in the clear, so the next opening collects it again.
    for (int key : m_vecClearSealedKeys)
        if (WriteRow(key, ToStored(key, m_mapCache[key])))
            m_setUnwrittenKeys.erase(key);
    m_vecClearSealedKeys.clear();
}

std::string CQVUserDefault::ToStored(int key, const std::string& value) const
{
    // An empty value is stored as it is, matching ReadDBToMemory, which takes an empty text for a
    // secret key without trying to unseal it.
    if (!IsSealedKey(key) || value.empty())
        return value;
    return Seal(m_vecKey, key, value);
}

// The caller must hold m_lock, because the one prepared statement is shared by all writes. The
// values are bound in the order of its placeholders, key first.
bool CQVUserDefault::WriteRow(int key, const std::string& stored)
{
    m_writeRow.Bind(key).Bind(stored);
    const int code = m_pDbWorker->Invoke(m_writeRow);
    // Reset comes before the code is examined, so that an exception from ThrowForCode still leaves
    // the statement ready for the next write.
    m_writeRow.Reset();
    if (code == 0)
        return true;
    ThrowForCode(code);
    return false;
}

bool CQVUserDefault::GetString(const int& key, std::string& value)
{
    Poco::Mutex::ScopedLock lock(m_lock);
    std::map<int, std::string>::const_iterator it = m_mapCache.find(key);
    // A missing key leaves the caller's variable untouched, so it can hold a default beforehand.
    if (it == m_mapCache.end())
        return false;
    value = it->second;
    return true;
}

bool CQVUserDefault::SetString(const int& key, const std::string& value)
{
    Poco::Mutex::ScopedLock lock(m_lock);
    // A value the file already holds is not written again: each write is a synchronous commit, and
    // most sets of a start repeat the value of the last one.
    std::map<int, std::string>::iterator it = m_mapCache.find(key);
    if (it != m_mapCache.end() && it->second == value && m_setUnwrittenKeys.count(key) == 0)
        return true;
    m_mapCache[key] = value;
    // Until the row is written the cache is ahead of the file (a failed write leaves it so).
    m_setUnwrittenKeys.insert(key);
    // If this returns false or throws, the key stays marked as unwritten. Setting key 7 to "a"
    // again after such a failure matches the cache but still tries the write.
    const bool written = WriteRow(key, ToStored(key, value));
    if (written)
        m_setUnwrittenKeys.erase(key);
    return written;
}

template <class V>
bool CQVUserDefault::GetTyped(const int& key, V& value)
{
    std::string text;
    const bool found = GetString(key, text);
    std::istringstream in(text);
    // The classic locale keeps the decimal point a dot whatever the global locale is; SetTyped
    // writes with the same one.
    in.imbue(std::locale::classic());
    // Parsing goes into a local because a failed extraction can overwrite its target, for instance
    // with 0.
    V parsed{};
    // Text that does not parse (or an empty value) leaves the caller's variable as it was.
    if (in >> parsed)
        value = parsed;
    // Tells whether the key exists, not whether its text parsed: "abc" read as an int returns true
    // with value unchanged.
    return found;
}

template <class V>
bool CQVUserDefault::SetTyped(const int& key, const V& value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return SetString(key, out.str());
}

// A number too large for int fails to parse: after SetInt64 stores 3000000000, GetInt returns true
// but leaves value alone, while GetInt64 reads it.
bool CQVUserDefault::GetInt(const int& key, int& value) { return GetTyped(key, value); }
bool CQVUserDefault::SetInt(const int& key, const int& value) { return SetTyped(key, value); }
bool CQVUserDefault::GetDouble(const int& key, double& value) { return GetTyped(key, value); }
bool CQVUserDefault::SetDouble(const int& key, const double& value) { return SetTyped(key, value); }
bool CQVUserDefault::GetInt64(const int& key, long long& value) { return GetTyped(key, value); }
bool CQVUserDefault::SetInt64(const int& key, const long long& value) { return SetTyped(key, value); }
bool CQVUserDefault::GetUInt64(const int& key, unsigned long long& value) { return GetTyped(key, value); }
bool CQVUserDefault::SetUInt64(const int& key, const unsigned long long& value) { return SetTyped(key, value); }
// Booleans are stored as "1" or "0", so SetInt with 1 reads back as true. Any other number, such
// as "2", does not parse as bool and leaves value unchanged.
bool CQVUserDefault::GetBool(const int& key, bool& value) { return GetTyped(key, value); }
bool CQVUserDefault::SetBool(const int& key, const bool& value) { return SetTyped(key, value); }

} // namespace QVFramework
