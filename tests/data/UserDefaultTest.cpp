/*
 * Exercises the key-value store against real SQLite files: conversion between types, creation and
 * seeding, failures, skipped writes, encryption of the token keys, and use from several threads.
 * The fixture gives each test its own temporary folder and key directory, and opens stores inside
 * it. Tests read through the store and also look at the file from outside, through the sqlite3
 * program, a second connection or the raw bytes, so the cached value and the stored one are
 * checked separately. Closing a store before opening the next is what makes a later read come from
 * the file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>
#include <Poco/File.h>

#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVFramework/logging/QVException.h"
#include "keystore/KeyStore.h"
#include "tests/data/TempDir.h"

using namespace QVFramework;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

namespace {

// Runs sqlite3 on the file and returns what it prints.
std::string Sqlite3(const std::string& file, const std::string& sql)
{
    // The shell sees the path in single quotes and the SQL in double quotes, so callers must write
    // SQL text with single quotes only and avoid characters the shell expands there. Error output
    // is merged in, so a failed statement shows up as an unexpected result.
    const std::string command = "sqlite3 '" + file + "' \"" + sql + "\" 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        std::array<char, 512> buf;
        size_t n;
        // Reads until the program closes its output, so the whole text is collected before pclose
        // waits for it to end.
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    // sqlite3 ends each row with a newline. After trimming, an empty value and a missing row both
    // give an empty string.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// A file that does not exist gives an empty string, which matters for the write-ahead log, since
// SQLite normally removes it when the last connection closes.
std::string FileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Returns 0 when the file is missing, which matches none of the modes the tests expect.
unsigned Mode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The key directory is process-wide, so it is pointed into this test's folder before any store
// opens and reset afterwards. The folder member is built before the constructor body runs and
// removed after the destructor body, so it outlives both calls.
class UserDefaultTest : public ::testing::Test
{
protected:
    UserDefaultTest() { keystore::KeyStore::SetDirectory(dir.file("keys")); }
    ~UserDefaultTest() override { keystore::KeyStore::SetDirectory(""); }

    // Each call builds a new store with its own cache. The caller closes it by ending the scope or
    // resetting the pointer, and two may be open on one file at the same time.
    std::unique_ptr<CQVUserDefault> Open(const std::string& name = "UserDefault.db", const std::string& seed = "")
    {
        return std::unique_ptr<CQVUserDefault>(new CQVUserDefault(dir.file(name), seed));
    }
    // Reads the committed row from a separate process, so it shows what the file holds even while
    // a store is open with a different value cached.
    std::string Stored(int key, const std::string& name = "UserDefault.db")
    {
        return Sqlite3(dir.file(name), "SELECT value FROM UserDefault WHERE key=" + std::to_string(key));
    }

    datatest::TempDir dir;
};

} // namespace

TEST_F(UserDefaultTest, TypedValuesRoundTripAsTextAndAcrossTypes)
{
    struct Case
    {
        const char* name;
        int key;
        std::function<bool(IQVUserDefault&)> set;
        std::string text;                              // what the row holds
        std::function<void(IQVUserDefault&)> readBack; // the reads the program relies on
    } cases[] = {
        {"int", 8, [](IQVUserDefault& s) { return s.SetInt(8, -42); }, "-42",
         [](IQVUserDefault& s) {
             int i = 0;
             long long ll = 0;
             double d = 0;
             // One row serves three types: the text "-42" is parsed as whichever type the caller
             // asks for.
             EXPECT_TRUE(s.GetInt(8, i));
             EXPECT_EQ(-42, i);
             EXPECT_TRUE(s.GetInt64(8, ll));
             EXPECT_EQ(-42, ll);
             EXPECT_TRUE(s.GetDouble(8, d));
             EXPECT_EQ(-42.0, d);
         }},
        {"int64 read as text", 1, [](IQVUserDefault& s) { return s.SetInt64(1, 123456789012LL); }, "123456789012",
         [](IQVUserDefault& s) {
             std::string text;
             long long ll = 0;
             int tooSmall = 5;
             EXPECT_TRUE(s.GetString(1, text));
             EXPECT_EQ("123456789012", text);
             EXPECT_TRUE(s.GetInt64(1, ll));
             EXPECT_EQ(123456789012LL, ll);
             EXPECT_TRUE(s.GetInt(1, tooSmall)); // found, but does not fit: the variable is kept
             EXPECT_EQ(5, tooSmall);
         }},
        {"uint64", 40, [](IQVUserDefault& s) { return s.SetUInt64(40, 18446744073709551615ULL); },
         "18446744073709551615",
         [](IQVUserDefault& s) {
             // This is 2^64 - 1, which a signed 64-bit parse could not hold.
             unsigned long long u = 0;
             EXPECT_TRUE(s.GetUInt64(40, u));
             EXPECT_EQ(18446744073709551615ULL, u);
         }},
        {"bool read as int", 15, [](IQVUserDefault& s) { return s.SetBool(15, true); }, "1",
         [](IQVUserDefault& s) {
             int i = 0;
             bool b = false;
             EXPECT_TRUE(s.GetInt(15, i));
             EXPECT_EQ(1, i);
             EXPECT_TRUE(s.GetBool(15, b));
             EXPECT_TRUE(b);
         }},
        {"bool false", 12, [](IQVUserDefault& s) { return s.SetBool(12, false); }, "0",
         [](IQVUserDefault& s) {
             bool b = true;
             EXPECT_TRUE(s.GetBool(12, b));
             EXPECT_FALSE(b);
         }},
        {"double six digits", 41, [](IQVUserDefault& s) { return s.SetDouble(41, 1234567.0); }, "1.23457e+06",
         [](IQVUserDefault& s) {
             // Doubles are stored with six significant digits, so 1234567 is written as
             // "1.23457e+06" and reads back as 1234570. Larger exact numbers need one of the
             // integer setters.
             double d = 0;
             EXPECT_TRUE(s.GetDouble(41, d));
             EXPECT_EQ(1234570.0, d);
         }},
        {"double fixed", 42, [](IQVUserDefault& s) { return s.SetDouble(42, 0.5); }, "0.5", nullptr},
        {"double integral", 43, [](IQVUserDefault& s) { return s.SetDouble(43, 3.0); }, "3", nullptr},
        {"double small", 44, [](IQVUserDefault& s) { return s.SetDouble(44, 0.00001); }, "1e-05", nullptr},
        {"string", 3, [](IQVUserDefault& s) { return s.SetString(3, "fb'id \"x\""); }, "fb'id \"x\"", nullptr},
        {"empty string", 16, [](IQVUserDefault& s) { return s.SetString(16, ""); }, "",
         [](IQVUserDefault& s) {
             // An empty text counts as a found value. GetString therefore replaces "old", while
             // GetInt returns true but has nothing to parse and leaves the 9.
             std::string text = "old";
             int i = 9;
             EXPECT_TRUE(s.GetString(16, text));
             EXPECT_EQ("", text);
             EXPECT_TRUE(s.GetInt(16, i));
             EXPECT_EQ(9, i);
         }},
    };

    {
        // The scope closes this store before the second one opens. The keys in the table are all
        // different, so every value can be set first and read afterwards without one case
        // overwriting another.
        auto store = Open();
        for (const Case& c : cases)
            EXPECT_TRUE(c.set(*store)) << c.name;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Cases without extra reads hold an empty function, and calling that would throw.
            if (c.readBack)
                c.readBack(*store);
        }
    }
    // The rows hold the text forms, and a reopened store reads them all back.
    auto reopened = Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, Stored(c.key));
        std::string text;
        EXPECT_TRUE(reopened->GetString(c.key, text));
        EXPECT_EQ(c.text, text);
        if (c.readBack)
            c.readBack(*reopened);
    }
}

TEST_F(UserDefaultTest, MissingKeysLeaveTheCallersVariables)
{
    auto store = Open();
    // None of the starting values is a type's default, so a getter that cleared its output on a
    // missing key would be noticed.
    int i = 7;
    double d = 7.5;
    std::string s = "seven";
    long long ll = 77;
    unsigned long long u = 777;
    bool b = true;
    EXPECT_FALSE(store->GetInt(99, i));
    EXPECT_FALSE(store->GetDouble(99, d));
    EXPECT_FALSE(store->GetString(99, s));
    EXPECT_FALSE(store->GetInt64(99, ll));
    EXPECT_FALSE(store->GetUInt64(99, u));
    EXPECT_FALSE(store->GetBool(99, b));
    EXPECT_EQ(7, i);
    EXPECT_EQ(7.5, d);
    EXPECT_EQ("seven", s);
    EXPECT_EQ(77, ll);
    EXPECT_EQ(777u, u);
    EXPECT_TRUE(b);

    // Text of another kind is found, and leaves a numeric variable alone.
    ASSERT_TRUE(store->SetString(50, "not a number"));
    EXPECT_TRUE(store->GetInt(50, i));
    EXPECT_EQ(7, i);
}

TEST_F(UserDefaultTest, OpeningCreatesSeedsOrKeepsTheFile)
{
    // A new file: created 0600, with the empty table, in a directory made for it.
    {
        // Two folder levels are missing here, and the constructor has to make both before SQLite
        // can create the file.
        CQVUserDefault fresh(dir.file("deep/er/UserDefault.db"), "");
        EXPECT_EQ(0600u, Mode(dir.file("deep/er/UserDefault.db")));
    }
    // The count also proves that the table exists, because without it the output would be an error
    // message instead of "0".
    EXPECT_EQ("0", Sqlite3(dir.file("deep/er/UserDefault.db"), "SELECT count(*) FROM UserDefault"));

    // A seed is copied when the file is missing...
    Sqlite3(dir.file("seed.db"), "CREATE TABLE UserDefault (key INTEGER PRIMARY KEY, value TEXT);"
                                 "INSERT INTO UserDefault VALUES (9, 'seeded');");
    {
        auto store = Open("app.db", dir.file("seed.db"));
        std::string v;
        EXPECT_TRUE(store->GetString(9, v));
        EXPECT_EQ("seeded", v);
        // This changes the copy only. The seed file is read again below to show that it still
        // holds "seeded".
        ASSERT_TRUE(store->SetString(9, "changed"));
    }
    EXPECT_EQ(0600u, Mode(dir.file("app.db")));
    EXPECT_EQ("seeded", Sqlite3(dir.file("seed.db"), "SELECT value FROM UserDefault WHERE key=9"));
    // ...and never replaces an existing file; rows already there are all cached.
    Sqlite3(dir.file("app.db"), "INSERT INTO UserDefault VALUES (10, 'outside');");
    // The seed still says "seeded" for key 9, so reading "changed" shows it was not copied again.
    // Row 10 was added while no store was open and is picked up on opening.
    auto store = Open("app.db", dir.file("seed.db"));
    std::string v;
    EXPECT_TRUE(store->GetString(9, v));
    EXPECT_EQ("changed", v);
    EXPECT_TRUE(store->GetString(10, v));
    EXPECT_EQ("outside", v);
}

TEST_F(UserDefaultTest, BadFilesThrowTheMatchingException)
{
    {
        // The repeated byte fills the place where SQLite expects its header, so the file is
        // rejected as not being a database. The scope closes the stream, which flushes the bytes
        // before the constructor runs.
        std::ofstream junk(dir.file("corrupt.db"), std::ios::binary);
        junk << std::string(8192, '\x5a');
    }
    Poco::File(dir.file("adir.db")).createDirectories();
    {
        // A plain file stands where a folder is needed, so "afile/sub" cannot be created.
        std::ofstream blocker(dir.file("afile"));
        blocker << "x";
    }
    struct Case
    {
        const char* name;
        std::string path;
        std::string seed;
        // EXPECT_THROW needs the exception type at compile time, so each case carries its own
        // check instead of a type stored in the table.
        std::function<void(const std::string&, const std::string&)> expect;
    } cases[] = {
        {"not a database", dir.file("corrupt.db"), "",
         [](const std::string& p, const std::string& s) { EXPECT_THROW(CQVUserDefault(p, s), QVDbFoundationCorruptImageException); }},
        {"a directory", dir.file("adir.db"), "",
         [](const std::string& p, const std::string& s) { EXPECT_THROW(CQVUserDefault(p, s), QVDbFoundationCantOpenFileException); }},
        {"missing seed", dir.file("new.db"), dir.file("no-such-seed.db"),
         [](const std::string& p, const std::string& s) { EXPECT_THROW(CQVUserDefault(p, s), QVDbFoundationPathInvalidException); }},
        {"directory under a file", dir.file("afile/sub/x.db"), "",
         [](const std::string& p, const std::string& s) { EXPECT_THROW(CQVUserDefault(p, s), QVDbFoundationPathInvalidException); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.expect(c.path, c.seed);
    }
    // Every failed constructor gave its connector registration back: a store still opens and closes.
    auto store = Open();
    EXPECT_TRUE(store->SetInt(8, 1));
}

TEST_F(UserDefaultTest, AFailedWriteThrowsAndKeepsTheNewValueCached)
{
    auto store = Open("app.db");
    // Another connection narrows the table behind the store's back.
    Sqlite3(dir.file("app.db"), "DROP TABLE UserDefault;"
                                "CREATE TABLE UserDefault (key INTEGER PRIMARY KEY, value TEXT CHECK (length(value) < 5));");
    // The new table accepts fewer than five characters: "ok" passes, while the 12 characters of
    // the next value break the constraint.
    EXPECT_TRUE(store->SetString(1, "ok"));
    EXPECT_THROW(store->SetString(1, "far too long"), QVDbFoundationConstraintViolationException);
    std::string v;
    EXPECT_TRUE(store->GetString(1, v));
    // After the exception the two sides differ: the cache has the new text and the file still has
    // "ok". A caller that catches the exception keeps reading the value it tried to store.
    EXPECT_EQ("far too long", v);
    EXPECT_EQ("ok", Stored(1, "app.db"));
    // The cache is ahead of the file now, so the same value set again is written.
    Sqlite3(dir.file("app.db"), "DROP TABLE UserDefault; CREATE TABLE UserDefault (key INTEGER PRIMARY KEY, value TEXT);");
    // Comparing with the cache alone would skip this write, since the cached text is already
    // equal. The store has to know that the file does not hold it.
    EXPECT_TRUE(store->SetString(1, "far too long"));
    EXPECT_EQ("far too long", Stored(1, "app.db"));
}

TEST_F(UserDefaultTest, SettingTheValueTheFileHoldsCommitsNothing)
{
    auto store = Open();
    // Another connection sees its data version move at each commit the store makes.
    Poco::Data::Session reader("SQLite", dir.file("UserDefault.db"));
    // SQLite changes data_version on a connection when some other connection commits. The numbers
    // can be compared only within one connection, so the same reader is used throughout and never
    // writes itself.
    auto version = [&reader] {
        int v = 0;
        reader << "PRAGMA data_version", into(v), now;
        return v;
    };
    struct Case
    {
        const char* what;
        std::function<bool()> set;
        bool commits;
    };
    // The rows run in order and each depends on the state left by the earlier ones. The comparison
    // is on the stored text, so SetInt with 7 followed by SetString with "7" commits nothing. A
    // new key is written even when its value is empty, because a missing row differs from an empty
    // one.
    const Case cases[] = {
        {"a new key", [&] { return store->SetInt(eUSERDEFAULT_STATIC_DATA_VERSION, 7); }, true},
        {"the same number", [&] { return store->SetInt(eUSERDEFAULT_STATIC_DATA_VERSION, 7); }, false},
        {"the same text through another type", [&] { return store->SetString(eUSERDEFAULT_STATIC_DATA_VERSION, "7"); }, false},
        {"another number", [&] { return store->SetInt(eUSERDEFAULT_STATIC_DATA_VERSION, 9); }, true},
        {"an empty text on a new key", [&] { return store->SetString(eUSERDEFAULT_FB_ID, ""); }, true},
        {"the same empty text", [&] { return store->SetString(eUSERDEFAULT_FB_ID, ""); }, false},
        {"a sealed key", [&] { return store->SetString(eUSERDEFAULT_TOKEN, "token-1"); }, true},
        {"the same sealed value", [&] { return store->SetString(eUSERDEFAULT_TOKEN, "token-1"); }, false},
        {"another sealed value", [&] { return store->SetString(eUSERDEFAULT_TOKEN, ""); }, true},
        {"a bool", [&] { return store->SetBool(eUSERDEFAULT_MAIN_MENU_AP_FLAG, false); }, true},
        {"the same bool", [&] { return store->SetBool(eUSERDEFAULT_MAIN_MENU_AP_FLAG, false); }, false},
    };
    for (const Case& c : cases)
    {
        // Taken immediately before the setter, so a change can come only from that one call.
        const int before = version();
        EXPECT_TRUE(c.set()) << c.what;
        EXPECT_EQ(c.commits, version() != before) << c.what;
    }
    EXPECT_EQ("9", Stored(eUSERDEFAULT_STATIC_DATA_VERSION));
    EXPECT_EQ("", Stored(eUSERDEFAULT_TOKEN));

    // A value read back from the file counts as held by it.
    store.reset();
    // The first store is already closed, so the new one knows only what it reads from the file.
    store = Open();
    // The reader stayed open across the reopening, so its numbers remain comparable. Reading the
    // version after Open keeps any commit made while opening out of the count.
    const int before = version();
    EXPECT_TRUE(store->SetInt(eUSERDEFAULT_STATIC_DATA_VERSION, 9));
    EXPECT_EQ(before, version());
    EXPECT_TRUE(store->SetInt(eUSERDEFAULT_STATIC_DATA_VERSION, 10));
    EXPECT_NE(before, version());
    EXPECT_EQ("10", Stored(eUSERDEFAULT_STATIC_DATA_VERSION));
}

TEST_F(UserDefaultTest, TokensAreEncryptedAtRestInTheCoreStoreOnly)
{
    const std::string login = "login-token-0123456789abcdef";
    const std::string facebook = "EAAfacebook-token-xyz";
    {
        auto store = Open();
        ASSERT_TRUE(store->SetString(eUSERDEFAULT_TOKEN, login));
        ASSERT_TRUE(store->SetString(eUSERDEFAULT_FB_TOKEN, facebook));
        ASSERT_TRUE(store->SetString(eUSERDEFAULT_FB_ID, "1000123"));
        std::string v;
        EXPECT_TRUE(store->GetString(eUSERDEFAULT_TOKEN, v));
        EXPECT_EQ(login, v);
        // While the store is open its latest writes may sit in the write-ahead log.
        EXPECT_EQ(std::string::npos, FileBytes(dir.file("UserDefault.db-wal")).find(login));
        // A missing log would give 0 here, so this also shows that the log searched on the line
        // above really exists.
        EXPECT_EQ(0600u, Mode(dir.file("UserDefault.db-wal")));
    }
    // The store is closed by now, so this dump and the byte searches below look at the data at
    // rest.
    const std::string dump = Sqlite3(dir.file("UserDefault.db"), "SELECT key, value FROM UserDefault");
    EXPECT_EQ(std::string::npos, dump.find(login)) << dump;
    EXPECT_EQ(std::string::npos, dump.find(facebook)) << dump;
    for (const char* file : {"UserDefault.db", "UserDefault.db-wal"})
    {
        EXPECT_EQ(std::string::npos, FileBytes(dir.file(file)).find(login)) << file;
        EXPECT_EQ(std::string::npos, FileBytes(dir.file(file)).find(facebook)) << file;
    }
    // This also guards the two searches of the dump: an error message or an empty result would
    // lack the tokens as well, but it would not contain this id.
    EXPECT_NE(std::string::npos, dump.find("1000123")); // other keys stay as they were
    EXPECT_NE(Stored(eUSERDEFAULT_TOKEN), Stored(eUSERDEFAULT_FB_TOKEN));
    EXPECT_EQ(0600u, Mode(dir.file("UserDefault.db")));
    // The key lies outside the database, in a folder and a file that only the owner can open.
    EXPECT_EQ(0700u, Mode(dir.file("keys")));
    EXPECT_EQ(0600u, Mode(dir.file("keys/") + CQVUserDefault::kKeyAlias + ".key"));

    {
        auto reopened = Open();
        std::string v;
        EXPECT_TRUE(reopened->GetString(eUSERDEFAULT_TOKEN, v));
        EXPECT_EQ(login, v);
        EXPECT_TRUE(reopened->GetString(eUSERDEFAULT_FB_TOKEN, v));
        EXPECT_EQ(facebook, v);
        // The forced re-login's empty token stays an empty text.
        ASSERT_TRUE(reopened->SetString(eUSERDEFAULT_TOKEN, ""));
    }
    EXPECT_EQ("", Stored(eUSERDEFAULT_TOKEN));
    std::string v = "x";
    // The temporary store is closed at the end of this statement. Starting from "x" shows that the
    // empty token is found and assigned, not treated as absent.
    EXPECT_TRUE(Open()->GetString(eUSERDEFAULT_TOKEN, v));
    EXPECT_EQ("", v);

    // Another store of the class keeps every key as it is.
    {
        auto other = Open("app.db");
        ASSERT_TRUE(other->SetString(eUSERDEFAULT_TOKEN, "plain"));
    }
    EXPECT_EQ("plain", Stored(eUSERDEFAULT_TOKEN, "app.db"));
}

TEST_F(UserDefaultTest, AClearLegacyTokenIsMigratedOnceWhenTheStoreOpens)
{
    // The table is built by hand with clear text under keys 2 and 4, which the store seals, and
    // under key 3, which it leaves alone.
    Sqlite3(dir.file("UserDefault.db"), "CREATE TABLE UserDefault (key INTEGER PRIMARY KEY, value TEXT);"
                                        "INSERT INTO UserDefault VALUES (2, 'legacy-login');"
                                        "INSERT INTO UserDefault VALUES (4, 'legacy-fb');"
                                        "INSERT INTO UserDefault VALUES (3, 'fbid');");
    {
        auto store = Open();
        // Callers get the original texts during the very session that migrates them, so the change
        // is invisible to them.
        std::string v;
        EXPECT_TRUE(store->GetString(2, v));
        EXPECT_EQ("legacy-login", v);
        EXPECT_TRUE(store->GetString(4, v));
        EXPECT_EQ("legacy-fb", v);
    }
    // Kept as the exact stored text, so the comparison at the end would notice a second sealing
    // that produced different bytes.
    const std::string sealedLogin = Stored(2);
    EXPECT_EQ(std::string::npos, sealedLogin.find("legacy-login"));
    EXPECT_EQ(std::string::npos, Stored(4).find("legacy-fb"));
    EXPECT_EQ("fbid", Stored(3));

    // Opening again reads the sealed value and does not write it again.
    {
        auto store = Open();
        std::string v;
        EXPECT_TRUE(store->GetString(2, v));
        EXPECT_EQ("legacy-login", v);
    }
    EXPECT_EQ(sealedLogin, Stored(2));
}

TEST_F(UserDefaultTest, SealedValuesThatDoNotAuthenticateReadAsAbsent)
{
    {
        auto store = Open();
        ASSERT_TRUE(store->SetString(2, "token-two"));
    }
    // A sealed value moved to the other secret key does not open there.
    Sqlite3(dir.file("UserDefault.db"), "INSERT OR REPLACE INTO UserDefault SELECT 4, value FROM UserDefault WHERE key=2;");
    {
        auto store = Open();
        std::string v;
        // Key 2 still opens with the same sealed text, so the failure on key 4 comes from the text
        // being tied to the key it was stored under.
        EXPECT_TRUE(store->GetString(2, v));
        EXPECT_FALSE(store->GetString(4, v));
    }
    // Under another install's key nothing opens, and nothing garbled comes out.
    Poco::File(dir.file("keys")).remove(true);
    auto store = Open();
    // A value that cannot be opened behaves like a missing key: the getter returns false and this
    // text stays as it was.
    std::string v = "kept";
    EXPECT_FALSE(store->GetString(2, v));
    EXPECT_EQ("kept", v);
    // The unreadable row does not block the key: a new token replaces it, and a second store,
    // opened while this one is still open, reads it from the file.
    ASSERT_TRUE(store->SetString(2, "new-token"));
    EXPECT_TRUE(Open()->GetString(2, v));
    EXPECT_EQ("new-token", v);
}

TEST_F(UserDefaultTest, ConcurrentWritersLeaveTheCacheAndFileAgreeing)
{
    auto store = Open();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
    {
        // The thread number is captured by value because the loop changes t while the threads run.
        // The store is captured by reference, so it must stay open until they are joined.
        writers.emplace_back([&store, t] {
            for (int i = 0; i < 50; ++i)
            {
                // Four threads write 50 rounds each to the same two keys, one clear and one
                // sealed, so both write paths are contended.
                store->SetString(60, "w" + std::to_string(t) + "-" + std::to_string(i));
                store->SetString(2, "tok" + std::to_string(t) + "-" + std::to_string(i));
            }
        });
    }
    // All writers must finish before the cached values are read, or the file could still move on
    // afterwards. Destroying a thread that was not joined would also end the program.
    for (std::thread& w : writers)
        w.join();
    std::string cached;
    std::string cachedToken;
    ASSERT_TRUE(store->GetString(60, cached));
    ASSERT_TRUE(store->GetString(2, cachedToken));
    store.reset();
    auto reopened = Open();
    std::string fromFile;
    ASSERT_TRUE(reopened->GetString(60, fromFile));
    // Which thread writes last is left open, so no fixed value is expected. The test requires that
    // the cache and the file took the competing writes in the same final order: if one ended on
    // "w1-49" and the other on "w3-49", it would fail.
    EXPECT_EQ(cached, fromFile);
    ASSERT_TRUE(reopened->GetString(2, fromFile));
    EXPECT_EQ(cachedToken, fromFile);
}
