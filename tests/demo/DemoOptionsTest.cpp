// The demo's command line, its device folder and its tour as read from the source tree.
#include "demo/DemoOptions.h"
#include "demo/DemoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/fsuid.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each case is parsed into fresh options. Its error must hold both the option as typed and the
// phrase for what it takes, so a general "bad value" message would fail.
TEST(DemoOptions, EveryBadValueIsRefusedWithOneLineNamingTheOptionAndWhatItTakes)
{
    struct Case
    {
        // The command line as ParseOptions takes it: the words after the program's name, which is
        // not among them.
        std::vector<std::string> args;
        const char* option; // named in the line
        const char* takes;  // what the option takes, as the line says it
    };
    // Several cases sit just past an edge. 99999 is above 65535, the highest port, and
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold. "3x" catches
    // a parser that stops at the first character that is no digit, and "--fast --bogus" shows that
    // a good option first does not hide a bad one after it.
    const Case cases[] = {
        {{"--hands", "-3"}, "--hands", "number of hands"},
        {{"--hands", "abc"}, "--hands", "number of hands"},
        {{"--hands", "0"}, "--hands", "number of hands"},
        {{"--hands", "3x"}, "--hands", "number of hands"},
        {{"--hands"}, "--hands", "none was given"},
        {{"--bench", "abc"}, "--bench", "number of rounds"},
        {{"--bench", "-2"}, "--bench", "number of rounds"},
        {{"--bench-startup", "0"}, "--bench-startup", "number of rounds"},
        {{"--port", "99999"}, "--port", "port number"},
        {{"--port", "-1"}, "--port", "port number"},
        {{"--seed", "-1"}, "--seed", "whole number"},
        {{"--seed", "abc"}, "--seed", "whole number"},
        {{"--seed", "18446744073709551616"}, "--seed", "whole number"},
        {{"--server", "127.0.0.1:8080"}, "--server", "http://HOST:PORT"},
        {{"--server", "https://127.0.0.1:8080"}, "--server", "http://HOST:PORT"},
        {{"--server", "http://:8080"}, "--server", "http://HOST:PORT"},
        {{"--server", "http://127.0.0.1:0"}, "--server", "http://HOST:PORT"},
        {{"--server", "http://127.0.0.1:80/api"}, "--server", "http://HOST:PORT"},
        {{"--cache-dir", ""}, "--cache-dir", "a folder"},
        {{"--fast", "--bogus"}, "--bogus", "--help"},
        {{"fast"}, "fast", "--help"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        demo::DemoOptions o;
        std::string error;
        EXPECT_FALSE(demo::ParseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.option), std::string::npos) << error;
        EXPECT_NE(error.find(c.takes), std::string::npos) << error;
        // The search covers the whole message, so even a line break at its very end fails the
        // case.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(DemoOptions, GoodValuesAreTaken)
{
    demo::DemoOptions o;
    // Set before parsing, as no --cache-dir is passed below: the parser may write only the fields
    // whose options it meets.
    o.cacheDir = "default";
    std::string error;
    ASSERT_TRUE(demo::ParseOptions({"--hands", "20", "--seed", "18446744073709551615", "--port", "0", "--server",
                                    "http://127.0.0.1:8080/", "--fast", "--keep-cache", "--bench", "2"},
                                   o, error))
        << error;
    EXPECT_EQ(o.hands, 20);
    // This is 2^64 - 1, the largest seed. A parser going through a signed 64-bit number or a
    // double would change or refuse it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seeded);
    // Port 0 is a good value for --port, although the table above has a --server address with port
    // 0 refused.
    EXPECT_EQ(o.port, 0);
    // A single slash after the port is taken and stays in the stored text, while a path such as
    // /api is refused above.
    EXPECT_EQ(o.server, "http://127.0.0.1:8080/");
    EXPECT_TRUE(o.fast);
    EXPECT_TRUE(o.keep);
    EXPECT_EQ(o.benchRounds, 2);
    EXPECT_EQ(o.cacheDir, "default") << "a default stays unless told";

    demo::DemoOptions help;
    ASSERT_TRUE(demo::ParseOptions({"--help"}, help, error));
    EXPECT_TRUE(help.help);
}

// A folder of its own under the system's temporary folder, removed at the end.
class DeviceFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/demo-options-test-XXXXXX";
        // A fatal failure in SetUp keeps gtest from running the test's body, so no test works with
        // an empty root.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // Tests here take permissions away, and entries cannot be removed from a folder without
        // write permission. The root is opened first so it can be listed. The loop then opens each
        // folder before the iterator steps into it, and only after that is the tree removed.
        fs::permissions(root, fs::perms::owner_all, ec);
        for (const auto& e : fs::recursive_directory_iterator(root, ec))
            fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    static void Write(const fs::path& file, const std::string& text)
    {
        // An ofstream makes no folders, so the parents come first. The temporary stream closes at
        // the end of its statement, so the file is complete when Write returns.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string Read(const fs::path& file)
    {
        // A file that is missing or cannot be opened reads as empty text, so comparing the result
        // with known contents also proves that the file is there.
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // What a device leaves: its stores and key, as the stand-ins write them.
    static void DeviceFiles(const fs::path& dir)
    {
        Write(dir / "cache" / "UserDefault.db", "db");
        Write(dir / "keystore" / "UserDefault.key", "key");
        // An empty folder belongs to the set too, so emptying a device has to cope with folders as
        // well as files.
        fs::create_directories(dir / "no-classes");
    }

    fs::path root;
};

// Runs PrepareDeviceFolder over one arranged folder per case and checks its answer, its error text
// and what is left on disk. The mark file decides: without it a folder that holds anything is
// refused, and with it only the device's own files go.
TEST_F(DeviceFolder, OnlyAFolderOfItsOwnIsEmptiedAndAnyOtherIsLeftAsItIs)
{
    struct Case
    {
        const char* name;
        // Puts the folder into its starting state. It gets the path before anything exists there,
        // so a case may also put a plain file in its place.
        std::function<void(const fs::path&)> arrange;
        bool keep;
        bool ok;
        // The expected value of the kept output, which is true only in the case where a marked
        // device is prepared with keep set.
        bool kept;
        // Read only when ok is false.
        const char* says;     // in the refusal
        const char* survives; // a file that is still there afterwards ("" none)
        const char* gone;     // a file that is removed ("" none)
    };
    // The order matters for one entry: the check after the loop reads folder 3, which is the third
    // case's.
    const Case cases[] = {
        {"a new folder is made", [](const fs::path&) {}, false, true, false, "", "", ""},
        {"an empty folder is used", [](const fs::path& d) { fs::create_directories(d); }, false, true, false, "", "", ""},
        {"a folder with the user's notes is refused", [](const fs::path& d) { Write(d / "notes.txt", "mine"); },
         false, false, false, "did not make", "notes.txt", ""},
        {"the user's notes beside device files are refused",
         [](const fs::path& d) {
             // The names the device uses do not help here: with no mark, one foreign file among
             // them gets the whole folder refused, and the database stays as well.
             DeviceFiles(d);
             Write(d / "notes.txt", "mine");
         },
         false, false, false, "did not make", "cache/UserDefault.db", ""},
        {"a fresh device empties its own folder",
         [](const fs::path& d) {
             // The mark is what lets this folder be emptied. The same device files without it are
             // refused in the next case.
             DeviceFiles(d);
             Write(d / demo::kDeviceMark, "");
             Write(d / "files" / "Documents" / "x", "x");
         },
         false, true, false, "", "", "cache/UserDefault.db"},
        {"device files without the mark are no proof of the device's",
         [](const fs::path& d) { DeviceFiles(d); }, false, false, false, "did not make", "keystore/UserDefault.key",
         ""},
        {"a folder holding only cache/ of the user's is refused",
         [](const fs::path& d) { Write(d / "cache" / "thesis.tex", "mine"); }, false, false, false, "did not make",
         "cache/thesis.tex", ""},
        {"a folder holding only files/ of the user's is refused",
         [](const fs::path& d) { Write(d / "files" / "thesis.txt", "mine"); }, false, false, false, "did not make",
         "files/thesis.txt", ""},
        {"a fresh device leaves what it did not make beside its own",
         [](const fs::path& d) {
             // The marked folder is accepted and its database removed, but a file the device does
             // not know stays, so emptying must go by known names and not wipe the folder.
             DeviceFiles(d);
             Write(d / demo::kDeviceMark, "");
             Write(d / "notes.txt", "mine");
         },
         false, true, false, "", "notes.txt", "cache/UserDefault.db"},
        {"a kept device keeps its files",
         [](const fs::path& d) {
             DeviceFiles(d);
             Write(d / demo::kDeviceMark, "");
         },
         true, true, true, "", "cache/UserDefault.db", ""},
        {"a kept folder of the user's is refused as well", [](const fs::path& d) { Write(d / "notes.txt", "mine"); },
         true, false, false, "did not make", "notes.txt", ""},
        {"a file is no folder", [](const fs::path& d) { Write(d, "a file"); }, false, false, false, "is not a folder",
         "", ""},
        {"a folder under a file cannot be made", [](const fs::path& d) { Write(d.parent_path(), "a file"); }, false,
         false, false, "cannot be made", "", ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The numbered parent keeps the cases apart. It does not exist yet when arrange runs, so
        // the first case needs both levels made, and the last one can put a file where the parent
        // should be.
        const fs::path dir = root / std::to_string(++n) / "device";
        c.arrange(dir);
        // Starts as true so that a call that never writes the output fails in the cases expecting
        // false, the refusals among them.
        bool kept = true;
        std::string error;
        EXPECT_EQ(demo::PrepareDeviceFolder(dir.string(), c.keep, kept, error), c.ok) << error;
        EXPECT_EQ(kept, c.kept);
        if (c.ok)
        {
            EXPECT_TRUE(fs::is_directory(dir));
            EXPECT_TRUE(fs::exists(dir / demo::kDeviceMark)) << "marked as the device's";
        }
        else
        {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_NE(error.find(dir.string()), std::string::npos) << "names the folder: " << error;
            // This also holds when the path is a plain file or does not exist, since exists then
            // answers false.
            EXPECT_FALSE(fs::exists(dir / demo::kDeviceMark)) << "nothing written into a folder refused";
        }
        // An empty string means nothing to check. Without this guard the path would name the
        // folder itself and not a file in it.
        if (*c.survives)
        {
            EXPECT_TRUE(fs::exists(dir / c.survives));
        }
        if (*c.gone)
        {
            EXPECT_FALSE(fs::exists(dir / c.gone));
        }
    }
    // Being there is not enough for the user's file: its text must be unchanged too. The 3 is the
    // case's place in the table.
    EXPECT_EQ(Read(root / "3" / "device" / "notes.txt"), "mine");
}

// The calling thread's file access is checked as another user while this lives (the owner of a
// folder running as root writes anywhere).
struct AsAnotherUser
{
    // On Linux, setfsuid changes only the identity used for file access, and leaving 0 also drops
    // root's right to pass over permission bits. A test run by an ordinary user needs no switch,
    // as the bits already bind it.
    AsAnotherUser()
    {
        if (::geteuid() == 0)
            ::setfsuid(65534);
    }
    ~AsAnotherUser()
    {
        // The effective user was never changed, so this asks the same question as the constructor
        // and gets the same answer. Going back to 0 restores root's file access.
        if (::geteuid() == 0)
            ::setfsuid(0);
    }
};

// Takes write permission from a folder in three states and expects the system's own reason in the
// error, with kept false even where keep was asked for.
TEST_F(DeviceFolder, AFolderTheDeviceCannotWriteIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        // Whether the folder gets the device's files and mark before it is made read-only;
        // otherwise it stays empty.
        bool marked;
        bool keep;
    };
    const Case cases[] = {
        {"an empty read-only folder", false, false},
        {"a read-only device folder, fresh", true, false},
        {"a read-only device folder, kept", true, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / std::to_string(++n);
        fs::create_directories(dir);
        if (c.marked)
        {
            DeviceFiles(dir);
            Write(dir / demo::kDeviceMark, "");
        }
        // Readable and searchable by anyone, writable by nobody.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            fs::permissions(e.path(), fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                         fs::perms::others_write));
        // mkdtemp makes the root for its owner alone. It is opened here so that the other user can
        // reach the folder, and the refusal then comes from the folder itself and not from the way
        // to it.
        fs::permissions(root, fs::perms::all);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        bool kept = true;
        std::string error;
        bool ok = false;
        {
            // The block ends the switch before the checks below, so they look at the disk with the
            // test's own rights again.
            AsAnotherUser other;
            ok = demo::PrepareDeviceFolder(dir.string(), c.keep, kept, error);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(kept);
        EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        if (c.marked)
        {
            EXPECT_TRUE(fs::exists(dir / "cache" / "UserDefault.db"));
        }
    }
}

// Two lock objects compete for one folder inside a single process, so the lock has to hold between
// objects and not merely between processes.
TEST_F(DeviceFolder, AFolderAnotherRunHoldsIsRefusedAndLeftAsItIs)
{
    const fs::path dir = root / "device";
    bool kept = false;
    std::string error;
    // Held by pointer so that the lock can be given up in the middle of the test by destroying it.
    auto first = std::make_unique<demo::DeviceFolderLock>();
    ASSERT_TRUE(demo::PrepareDeviceFolder(dir.string(), false, kept, error, first.get())) << error;
    EXPECT_TRUE(first->Held());
    // Written after the first call, which would have emptied them. If the second call emptied the
    // folder before noticing the lock, the database would be gone.
    DeviceFiles(dir);

    demo::DeviceFolderLock second;
    EXPECT_FALSE(demo::PrepareDeviceFolder(dir.string(), false, kept, error, &second));
    EXPECT_FALSE(second.Held());
    EXPECT_NE(error.find("in use by another run"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(Read(dir / "cache" / "UserDefault.db"), "db") << "the first run's files stay";

    first.reset();
    // The object that was refused is used again: a failed try must leave it able to take the lock
    // later. This call is a fresh start on a marked folder, so the first run's database is removed
    // now.
    EXPECT_TRUE(demo::PrepareDeviceFolder(dir.string(), false, kept, error, &second)) << "free once the first ended: " << error;
    EXPECT_TRUE(second.Held());
    EXPECT_FALSE(fs::exists(dir / "cache" / "UserDefault.db"));
}

TEST_F(DeviceFolder, AScriptThatCannotBeReadOrHoldsNoStepIsRefusedInOneLine)
{
    Write(root / "empty.txt", "");
    // Comments, an empty line, a line of blanks and an indented comment: none of them counts as a
    // step.
    Write(root / "comments.txt", "# only a comment\n\n   \n  # another\n");
    Write(root / "steps.txt", "# a comment\nwait-scene CMainMenuSceneAbstract # and another\n");
    Write(root / "unreadable.txt", "tap OkBtn\n");
    fs::permissions(root / "unreadable.txt", fs::perms::none);
    // Others may now list and enter the root. Otherwise the other user would be denied at the
    // root, and every path below it would fail for that reason instead of its own.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const struct
    {
        fs::path path;
        const char* says; // "" when it reads
    } cases[] = {
        {root, "is a folder"},
        {root / "no-such.txt", "No such file"},
        {root / "empty.txt", "holds no step"},
        {root / "comments.txt", "holds no step"},
        {root / "unreadable.txt", "Permission denied"},
        {root / "steps.txt", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        // A recognisable text, so that a failed read can be shown to leave the output as it was.
        std::string script = "before", error;
        bool ok = false;
        {
            // Root reads any file: the unreadable one is read as another user.
            AsAnotherUser other;
            ok = demo::ReadScriptFile(c.path.string(), script, error);
        }
        // The expected result is true exactly when says is empty, which is the case for steps.txt.
        // That script must come back as the file's full text, comments included.
        EXPECT_EQ(ok, !*c.says) << error;
        if (*c.says)
        {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_NE(error.find("--script " + c.path.string()), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            EXPECT_EQ(script, "before");
        }
        else
            EXPECT_EQ(script, Read(c.path));
    }
}

TEST(DemoTour, TheSourceTreesTourFolderReadsAsTheBuildJoinsIt)
{
    std::string tour, error;
    ASSERT_TRUE(demo::ReadTourFolder(FELTHAVEN_DEMO_TOUR, tour, error)) << error;
    EXPECT_EQ(tour, demo::DemoPlayer::TourScript());
    // The macro has to be a string literal, since the folder's name is joined to it at compile
    // time.
    EXPECT_FALSE(demo::ReadTourFolder(FELTHAVEN_DEMO_TOUR "/no-such-folder", tour, error));
}

} // namespace
