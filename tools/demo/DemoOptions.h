#pragma once
// The demo's command line and its device folder, apart from the app so that tests can call them.
#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct DemoOptions
{
    std::string cacheDir;   // the device's files
    std::string server;     // "http://host:port" of a test server started apart; empty: one in this process
    std::string scriptFile; // the player's touches; empty: the tour
    int port = 18080;       // the in-process server's port (0: any free one)
    bool portGiven = false; // --port was given: a busy one is refused instead of moving to a free one
    int benchRounds = 0;
    int benchStartupRounds = 0;
    int hands = 3;
    std::uint64_t seed = 1;
    bool seeded = false;    // --seed was given
    bool benchChild = false;
    bool keep = false;
    bool fast = false;
    bool dump = false;
    bool services = false;
    bool verbose = false;
    bool help = false;
};

// Reads the arguments after the program's name into options, which hold the defaults. A bad
// value, a missing value or an unknown option gives false and one line naming the option and
// what it takes.
bool ParseOptions(const std::vector<std::string>& args, DemoOptions& options, std::string& error);

// The options as --help lists them.
std::string UsageText();

// The file that marks a folder as a device folder this program made.
extern const char* const kDeviceMark;

// The hold a run keeps on its device folder: another run on the same folder is refused while it
// lives (an advisory lock on the mark, released when the process ends).
class DeviceFolderLock
{
public:
    DeviceFolderLock() = default;
    ~DeviceFolderLock();
    DeviceFolderLock(const DeviceFolderLock&) = delete;
    DeviceFolderLock& operator=(const DeviceFolderLock&) = delete;
    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    friend bool PrepareDeviceFolder(const std::string&, bool, bool&, std::string&, DeviceFolderLock*);
    int m_fd = -1;
};

// Makes dir the device's folder, or says why not. A folder the demo may use is one that does not
// exist yet (it is made), an empty one, or one holding the mark (it made it). Any other folder is
// left as it is and refused, whatever its entries are called. Without keep the device starts
// afresh: the entries the device makes are removed from a marked folder (anything else in it is
// left), the folder itself stays. kept tells whether an earlier run's files are used. The folder
// must take the device's files: one that cannot be made or written is refused as well. With lock,
// a folder another run holds is refused and the folder is held for as long as lock lives (null: the
// caller's parent process holds it). false with one line saying why.
bool PrepareDeviceFolder(const std::string& dir, bool keep, bool& kept, std::string& error,
                         DeviceFolderLock* lock = nullptr);

// The player's touches from a file: false with one line when it is no file, cannot be read or
// holds no step (every line blank or a # comment).
bool ReadScriptFile(const std::string& path, std::string& script, std::string& error);

// The tour as the files of a folder give it (every *.txt in name order, each opened by a
// "stretch NAME" line), the way the build joins them; false with a reason when the folder holds
// none or one cannot be read.
bool ReadTourFolder(const std::string& dir, std::string& tour, std::string& error);

} // namespace demo
