#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QVFramework/userdefault/CQVUserDefault.h"
#include "keystore/KeyStore.h"
#include "tests/data/TempDir.h"

using QVFramework::CQVUserDefault;

namespace {

const char* kChildEnv = "FELTHAVEN_DATA_WRITER";

std::string ValueOf(int i) { return "value-" + std::to_string(i); }
std::string TokenOf(int i) { return "token-" + std::to_string(i); }

// The writer: this test binary started again with kChildEnv = "<db path>|<key dir>|<ack fd>". It writes
// one key and the token per round and, after both setters have returned, reports the round on the pipe.
// It runs before main and never returns; the parent kills it.
int RunWriterIfAsked()
{
    const char* env = std::getenv(kChildEnv);
    if (!env)
        return 0;
    const std::string spec(env);
    const size_t a = spec.find('|');
    const size_t b = spec.find('|', a + 1);
    const std::string path = spec.substr(0, a);
    keystore::KeyStore::SetDirectory(spec.substr(a + 1, b - a - 1));
    const int fd = std::atoi(spec.c_str() + b + 1);
    try
    {
        CQVUserDefault store(path, "");
        for (int i = 0;; ++i)
        {
            if (!store.SetString(1000 + i, ValueOf(i)) || !store.SetString(QVFramework::eUSERDEFAULT_TOKEN, TokenOf(i)))
                _exit(3);
            const int ack = i;
            if (::write(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack))
                _exit(4);
        }
    }
    catch (...)
    {
        _exit(5);
    }
}

const int s_writer = RunWriterIfAsked();

} // namespace

TEST(UserDefaultCrashTest, KillDuringABurstOfWritesKeepsEveryAcknowledgedWrite)
{
    (void)s_writer;
    datatest::TempDir dir;
    const std::string path = dir.file("UserDefault.db");
    const std::string keys = dir.file("keys");
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));

    const std::string env = std::string(kChildEnv) + "=" + path + "|" + keys + "|" + std::to_string(fds[1]);
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Everything the child needs is built before fork: after it the child only execs.
    char* argv[] = {self, nullptr};
    std::vector<char*> envp;
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(fds[0]);
        ::execve(self, argv, envp.data());
        _exit(127);
    }
    ::close(fds[1]);

    // Let a good burst through, then kill the writer wherever it is.
    int last = -1;
    const int wanted = 150;
    while (last < wanted)
    {
        pollfd p = {fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 30000);
        ASSERT_EQ(1, ready) << "the writer stopped answering";
        int ack = 0;
        const ssize_t n = ::read(fds[0], &ack, sizeof ack);
        ASSERT_EQ(static_cast<ssize_t>(sizeof ack), n) << "the writer ended early";
        last = ack;
    }
    ASSERT_EQ(0, ::kill(child, SIGKILL));
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Acknowledgements already in the pipe belong to writes that returned.
    int ack = 0;
    while (::read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack))
        last = ack;
    ::close(fds[0]);

    keystore::KeyStore::SetDirectory(keys);
    CQVUserDefault reopened(path, "");
    for (int i = 0; i <= last; ++i)
    {
        std::string v;
        ASSERT_TRUE(reopened.GetString(1000 + i, v)) << i;
        ASSERT_EQ(ValueOf(i), v);
    }
    // The token holds the last acknowledged round or the one the kill interrupted after its write.
    std::string token;
    ASSERT_TRUE(reopened.GetString(QVFramework::eUSERDEFAULT_TOKEN, token));
    EXPECT_TRUE(token == TokenOf(last) || token == TokenOf(last + 1)) << token << " after " << last;
    keystore::KeyStore::SetDirectory("");
}
