/*
 * Turns the command line into a DemoOptions, claims and clears the folder that holds the device's
 * files, and reads the text of a script or tour. Failure is a false return with one line of text
 * in error, ready for the caller to print. The program's main parses first, reads the script next
 * and prepares the folder last, so a bad option or an unreadable script ends the run before a
 * device file is touched. The mark file in the folder does double duty: its presence says the
 * folder may be cleared, and the lock held on it keeps two runs apart. DeviceFolderLock carries
 * that hold from PrepareDeviceFolder to the end of the run.
 */
#include "demo/DemoOptions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace demo {

namespace fs = std::filesystem;

// Deliberately absent from kDeviceEntries: clearing leaves the mark in place, so a run that stops
// halfway through the clearing still finds the folder marked the next time.
const char* const kDeviceMark = ".felthaven-demo-device";

namespace {

// What the device makes in its folder: the stand-ins' cache and files, the key store, the JVM's
// empty class path, the services walk-through's blocked database path, the records the Java
// stand-ins keep (the device's ids, the stores' orders). A fresh device removes these from its
// marked folder, and nothing else.
const char* const kDeviceEntries[] = {"cache",          "files",         "keystore",
                                      "no-classes",     "not-a-directory", "device-ids.txt",
                                      "googleplay-store.txt", "amazon-store.txt"};

// Whole decimal numbers only: no sign, no spaces, nothing after the digits.
bool ReadNumber(const std::string& text, std::uint64_t max, std::uint64_t& value)
{
    // Twenty digits is the length of the largest 64-bit value, 18446744073709551615. Leading zeros
    // count towards the length but are otherwise accepted: "007" reads as 7.
    if (text.empty() || text.size() > 20)
        return false;
    std::uint64_t v = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so v * 10 + digit can neither pass max nor wrap. With max
        // 65535 and v 6553, a 5 gives (65535 - 5) / 10 = 6553 and is taken; a 6 gives 6552 and is
        // refused. max must be at least 9, or the unsigned subtraction itself could wrap.
        if (v > (max - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    // Written only on success; a refused text leaves the caller's value as it was.
    value = v;
    return true;
}

// "http://host[:port][/]": the address of a test server started apart (plain HTTP).
bool ReadServer(const std::string& text)
{
    const std::string scheme = "http://";
    if (text.compare(0, scheme.size(), scheme) != 0)
        return false;
    std::string rest = text.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    const std::size_t colon = rest.rfind(':');
    const std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
    if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
        return false;
    if (colon == std::string::npos)
        return true;
    std::uint64_t port = 0;
    return ReadNumber(rest.substr(colon + 1), 65535, port) && port > 0;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// Plain text kept in step with ParseOptions by hand, the defaults it names included. --bench-child
// is left out because it is what a bench round passes to the child process it launches, not an
// option for the user.
std::string UsageText()
{
    return "felthaven-demo [options]\n"
           "  --server URL    use a test server started apart (http://127.0.0.1:8080) instead of one in this process\n"
           "  --script FILE   the player's touches (default: the tour, read from tools/demo/tour/ when the source\n"
           "                  tree is there, else the copy built into this program)\n"
           "  --fast          step the frame clock ahead of real time (up to twenty times; real time while a request\n"
           "                  is at the server) instead of 60 Hz of real time\n"
           "  --dump          print the scene tree after every step\n"
           "  --hands N       hands played at the table stretch (default 3), each checked against the server\n"
           "  --seed N        seeds the test server's shoes (default 1: every run deals the same cards)\n"
           "  --keep-cache    start from what an earlier run left instead of a fresh device\n"
           "  --cache-dir DIR where the device's files live (default: the build's demo-cache). A new or empty\n"
           "                  folder, or one this program made (it holds the file .felthaven-demo-device); a fresh\n"
           "                  device removes the device's files from it. A folder holding anything else, or one\n"
           "                  another run is using, is refused and left as it is.\n"
           "  --port N        the in-process server's port on 127.0.0.1 (default 18080, else a free one when it is\n"
           "                  taken; 0: a free one). A port given here that another program holds is refused.\n"
           "  --bench ROUNDS  client CPU from launch to the main menu, cold and warm cache\n"
           "  --bench-startup ROUNDS  client CPU of the start-up task alone, per cold start\n"
           "  --services      the services walk-through without screens (start-up task, push, purchase)\n"
           "  --verbose       show the library's own diagnostic lines (standard output and the device log)\n";
}

// Goes through the arguments once, left to right, and stops at the first problem; an option given
// twice keeps its last value. On false, o may already hold the refused value, since the readers
// store before they check, so the caller must not go on with it.
bool ParseOptions(const std::vector<std::string>& args, DemoOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // Stays bound to the option's own name after value() has moved i on to the next argument,
        // which is why the messages below can still name the option.
        const std::string& a = args[i];
        // An option with a value: the value, or false with the line that names what it takes.
        auto value = [&](const std::string& takes, const std::function<bool(const std::string&)>& read) {
            if (i + 1 >= args.size())
            {
                error = "demo: " + a + " takes " + takes + ", and none was given";
                return false;
            }
            // Takes the next argument whatever it looks like, and skips it in the outer loop:
            // "--script --fast" names a script file called "--fast" and does not switch fast mode
            // on.
            const std::string& v = args[++i];
            if (!read(v))
            {
                error = "demo: " + a + " takes " + takes + ", not " + Quoted(v);
                return false;
            }
            return true;
        };
        // Accepts min to max, both included. ReadNumber enforces the upper bound while reading;
        // the lower one is checked afterwards. The option is stored by the expression after && at
        // each call, so only an accepted number reaches o, and the trailing true there keeps a
        // legal 0 from counting as a failure.
        auto number = [&](const std::string& takes, std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
            return value(takes, [&](const std::string& v) { return ReadNumber(v, max, out) && out >= min; });
        };
        std::uint64_t n = 0;
        bool ok = true;
        if (a == "--cache-dir")
            ok = value("a folder", [&](const std::string& v) {
                o.cacheDir = v;
                return !v.empty();
            });
        else if (a == "--server")
            ok = value("the address of a test server started apart, http://HOST:PORT", [&](const std::string& v) {
                o.server = v;
                return ReadServer(v);
            });
        else if (a == "--script")
            ok = value("a script file", [&](const std::string& v) {
                o.scriptFile = v;
                return !v.empty();
            });
        else if (a == "--port")
            ok = number("a port number from 0 to 65535 (0: any free one)", 0, 65535, n) &&
                 (o.port = static_cast<int>(n), o.portGiven = true);
        else if (a == "--bench")
            ok = number("a number of rounds from 1 to 1000", 1, 1000, n) && (o.benchRounds = static_cast<int>(n), true);
        else if (a == "--bench-startup")
            ok = number("a number of rounds from 1 to 1000", 1, 1000, n) &&
                 (o.benchStartupRounds = static_cast<int>(n), true);
        else if (a == "--hands")
            ok = number("a number of hands from 1 to 100000", 1, 100000, n) && (o.hands = static_cast<int>(n), true);
        else if (a == "--seed")
            ok = number("a whole number from 0 to 18446744073709551615", 0, std::numeric_limits<std::uint64_t>::max(),
                        n) &&
                 (o.seed = n, o.seeded = true);
        else if (a == "--bench-child")
            o.benchChild = true;
        else if (a == "--keep-cache")
            o.keep = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--dump")
            o.dump = true;
        else if (a == "--services")
            o.services = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else
        {
            error = "demo: unknown option " + Quoted(a) + " (felthaven-demo --help lists the options)";
            return false;
        }
        if (!ok)
            return false;
    }
    return true;
}

DeviceFolderLock::~DeviceFolderLock() { Release(); }

// Closing the descriptor is what drops the flock. Setting m_fd to -1 makes a second call harmless,
// so the destructor can follow an explicit Release.
void DeviceFolderLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Checks come first and changes after: the folder must be absent, empty or marked, then the mark
// is opened and locked, and only then are old device files removed. A null lock skips the locking,
// for a bench child whose parent already holds the folder and whose own attempt would be refused.
bool PrepareDeviceFolder(const std::string& dir, bool keep, bool& kept, std::string& error, DeviceFolderLock* lock)
{
    kept = false;
    std::error_code ec;
    const fs::path folder(dir);
    const fs::file_status status = fs::status(folder, ec);
    const bool exists = !ec && fs::exists(status);
    // A missing path is no error here, it is made below. A path that runs through a plain file
    // also goes on, and create_directories then reports why it cannot be made.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    {
        error = "demo: --cache-dir " + dir + " cannot be read: " + ec.message();
        return false;
    }
    bool marked = false;
    if (exists)
    {
        if (!fs::is_directory(status))
        {
            error = "demo: --cache-dir " + dir + " is not a folder";
            return false;
        }
        bool empty = true;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        {
            empty = false;
            if (it->path().filename() == kDeviceMark)
                marked = true;
        }
        // A failed increment turns the iterator into the end one, so the loop also stops on an
        // error. Without this test a folder that could not be listed would pass for an empty one.
        if (ec)
        {
            error = "demo: --cache-dir " + dir + " cannot be read: " + ec.message();
            return false;
        }
        // Entries named as the device names its own prove nothing: only the mark says the folder
        // is this program's.
        if (!empty && !marked)
        {
            error = "demo: --cache-dir " + dir + " holds files this program did not make (no " +
                    std::string(kDeviceMark) + " in it), so it is left as it is; name a new or empty folder";
            return false;
        }
    }
    else
    {
        // create_directories also returns false, with no error, when the folder is already there,
        // for instance made by another run since the check above; only a set ec is a failure.
        if (!fs::create_directories(folder, ec) && ec)
        {
            error = "demo: --cache-dir " + dir + " cannot be made: " + ec.message();
            return false;
        }
        // The device's files, 0700.
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    // Opening the mark for writing is also the test that the device can write here; the hold on
    // it keeps a second run from emptying the folder under this one.
    const std::string markPath = (folder / kDeviceMark).string();
    // No O_TRUNC: the file may be held by another run, and its text is rewritten only once the
    // lock is ours. O_CLOEXEC keeps a program launched from this run from inheriting the
    // descriptor, and with it the hold.
    const int fd = ::open(markPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        const std::error_code why(errno, std::generic_category());
        error = "demo: --cache-dir " + dir + " cannot be written: " + why.message();
        return false;
    }
    if (lock)
    {
        // An flock belongs to the open file, not to the process, so a hold this object still had
        // on the same folder would make the next call refuse its own run.
        lock->Release();
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            // errno is read before close, which may change it.
            const std::error_code why(errno, std::generic_category());
            ::close(fd);
            error = "demo: --cache-dir " + dir +
                    (why == std::errc::operation_would_block
                         ? std::string(" is in use by another run of felthaven-demo; name another folder")
                         : " cannot be held for this run: " + why.message());
            return false;
        }
    }
    // For failures after the lock is taken: closing fd gives up the hold too, and the caller's
    // lock object stays empty.
    auto fail = [&](const std::string& line) {
        ::close(fd);
        error = line;
        return false;
    };
    if (marked && !keep)
    {
        // A file the device starts to write must be added to kDeviceEntries, or it survives into
        // the next fresh device. Names that do not exist are no error to remove_all.
        for (const char* name : kDeviceEntries)
            for (const std::string& entry : {std::string(name), std::string(name) + ".new"})
            {
                // A kept record is written beside itself first (.new), then moved into place.
                std::error_code removed;
                fs::remove_all(folder / entry, removed);
                if (removed)
                    return fail("demo: the device files in " + dir + " cannot be removed: " + removed.message());
            }
    }
    static const char kText[] = "The device files of felthaven-demo. A run without --keep-cache empties this folder.\n";
    // Cut to nothing first, so no tail of a longer earlier text remains; sizeof kText - 1 leaves
    // out the closing zero byte.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, kText, sizeof kText - 1, 0) != static_cast<ssize_t>(sizeof kText - 1))
    {
        const std::error_code why(errno, std::generic_category());
        return fail("demo: --cache-dir " + dir + " cannot be written: " + why.message());
    }
    // On success the descriptor passes to the lock object, which closes it; without one it is
    // closed here and nothing is held.
    if (lock)
        lock->m_fd = fd;
    else
        ::close(fd);
    // False on a first run even with --keep-cache, since an unmarked folder had nothing to keep;
    // the caller then treats the device as a fresh one.
    kept = marked && keep;
    return true;
}

bool ReadScriptFile(const std::string& path, std::string& script, std::string& error)
{
    std::error_code ec;
    // Asked first because opening a folder as a stream can succeed on Linux and fail only on
    // reading. A missing path is not a folder, so it falls through to the open below, which gives
    // the reason.
    if (fs::is_directory(path, ec))
    {
        error = "demo: --script " + path + " is a folder, not a script file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
    {
        const std::error_code why(errno, std::generic_category());
        error = "demo: --script " + path + " cannot be read: " + why.message();
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = "demo: --script " + path + " cannot be read";
        return false;
    }
    // A step is a line with a word before any # comment.
    std::istringstream lines(text);
    std::string line;
    bool step = false;
    // Stops at the first step found: "  # note" leaves only blanks before the # and does not
    // count, "tap x # note" does. A \r counts as blank, so files with Windows line ends are judged
    // alike. Whether the steps make sense is left to the player's Load.
    while (!step && std::getline(lines, line))
        step = line.substr(0, line.find('#')).find_first_not_of(" \t\r\f\v") != std::string::npos;
    if (!step)
    {
        error = "demo: --script " + path + " holds no step (every line is blank or a # comment)";
        return false;
    }
    script = text;
    return true;
}

// Joins the folder's own .txt files, without going into subfolders, into one script. tour is set
// only when every file was read, so the caller can fall back to the built-in copy.
bool ReadTourFolder(const std::string& dir, std::string& tour, std::string& error)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt" && it->is_regular_file())
            files.push_back(it->path());
    if (ec || files.empty())
    {
        error = "no tour files in " + dir + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // A directory is listed in no set order, so the names decide the order of play. They compare
    // as text: "10.txt" comes before "2.txt", and numbered files need leading zeros.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    std::string text;
    for (const fs::path& f : files)
    {
        std::ifstream in(f, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        // Catches a file that would not open. An empty file passes, since copying nothing marks
        // content as failed, not in.
        if (!in)
        {
            error = "cannot read " + f.string();
            return false;
        }
        // The newline after the content matters when a file ends without one: otherwise its last
        // step and the next "stretch" line would run together.
        text += "stretch " + f.filename().string() + "\n" + content.str() + "\n";
    }
    tour = text;
    return true;
}

} // namespace demo
