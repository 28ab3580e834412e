/*
 * Keeps each key in a file named after its alias and makes that file on first request.
 * GetOrCreateKey checks the alias, settles the folder, then reads the key, or makes it and reads
 * it back. One mutex guards the folder setting and the read-or-make step within this process;
 * between processes, linking the finished file decides whose key counts.
 */
#include "keystore/KeyStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <openssl/rand.h>

namespace keystore {

namespace {

std::mutex& Lock()
{
    static std::mutex s_lock;
    return s_lock;
}

std::string& Directory()
{
    static std::string s_directory;
    return s_directory;
}

// Keeps the alias a single file name inside the folder: "save-1" passes, "../a" fails on its
// leading dot and "a/b" on the slash.
bool IsAlias(const std::string& alias)
{
    if (alias.empty() || alias[0] == '.')
        return false;
    for (char c : alias)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw Poco::IOException("key store: " + what, path + ": " + std::strerror(errno));
}

// Every folder made here, parents included, is the owner's only; existing ones stay as they are.
void MakeFolders(const std::string& directory)
{
    Poco::Path path(directory);
    // Makes the last part count as a folder too: "/a/b" has depth 2, and the loop makes "/a/",
    // then "/a/b/".
    path.makeDirectory();
    std::string name = path.isAbsolute() ? "/" : "";
    for (int i = 0; i < path.depth(); ++i)
    {
        name += path.directory(i) + "/";
        if (::mkdir(name.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            Fail("cannot make folder", name);
    }
}

// False means no such file, the one case in which a new key may be made; other failures throw, so
// an unreadable key is not replaced.
bool ReadKey(const std::string& path, std::vector<unsigned char>& key)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return false;
        Fail("cannot open key", path);
    }
    key.assign(KeyStore::kKeySize, 0);
    std::size_t got = 0;
    while (got < key.size())
    {
        const ssize_t n = ::read(fd, key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and read errors both stop here and are caught by the size check: a 20-byte
        // file leaves got at 20, not 32, and throws.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != key.size())
        throw Poco::DataFormatException("key store: key file has the wrong size", path);
    return true;
}

// Writes a fresh key beside the final name, then links it into place, so a reader never sees half a
// key and two processes making the key at once end up sharing the one that was linked first.
void MakeKey(const std::string& path)
{
    std::vector<unsigned char> key(KeyStore::kKeySize);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        throw Poco::SystemException("key store: no random bytes");
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(&temp[0]); // mode 0600
    if (fd < 0)
        Fail("cannot create key", temp);
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Synced before linking, so the final name does not appear ahead of the key's bytes on disk.
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    OPENSSL_cleanse(key.data(), key.size());
    if (!written)
    {
        ::unlink(temp.c_str());
        Fail("cannot write key", temp);
    }
    // link refuses an existing name, where rename would overwrite a key another process already
    // uses.
    const int linked = ::link(temp.c_str(), path.c_str());
    // unlink may change errno, from which Fail takes its message.
    const int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked != 0 && linkErrno != EEXIST)
    {
        errno = linkErrno;
        Fail("cannot store key", path);
    }
}

} // namespace

void KeyStore::SetDirectory(const std::string& directory)
{
    std::lock_guard<std::mutex> guard(Lock());
    Directory() = directory;
}

std::string KeyStore::GetDirectory()
{
    std::lock_guard<std::mutex> guard(Lock());
    if (!Directory().empty())
        return Directory();
    if (const char* env = std::getenv("FELTHAVEN_KEYSTORE_DIR"))
    {
        if (*env)
            return env;
    }
    return Poco::Path::dataHome() + "felthaven/keystore";
}

std::vector<unsigned char> KeyStore::GetOrCreateKey(const std::string& alias)
{
    if (!IsAlias(alias))
        throw Poco::InvalidArgumentException("key store: bad alias");
    // Called before locking, because GetDirectory takes the same non-recursive mutex.
    const std::string directory = GetDirectory();
    std::lock_guard<std::mutex> guard(Lock());
    MakeFolders(directory);
    const std::string path = Poco::Path(directory, alias + ".key").toString();
    std::vector<unsigned char> key;
    if (ReadKey(path, key))
        return key;
    MakeKey(path);
    // Read back from the file, since another process's key may have been linked first.
    if (!ReadKey(path, key))
        Fail("key vanished", path);
    return key;
}

} // namespace keystore
