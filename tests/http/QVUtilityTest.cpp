// The utility holder owns what it holds: a replaced slot deletes its old object, once.
#include "QVFramework/util/QVUtility.h"

#include <gtest/gtest.h>

namespace {

// An HTTP client stand-in that reports its own deletion.
class CountedHttp : public QVFramework::IQVHttp
{
public:
    // The counter belongs to the test and must outlive this object, because the destructor writes
    // through the pointer.
    explicit CountedHttp(int* deleted) : m_pDeleted(deleted) {}
    // Adds one for each deletion instead of setting a flag, so the test can tell which replacement
    // deleted something and how many clients are gone in total.
    ~CountedHttp() override { ++*m_pDeleted; }
    void Start() override {}
    void Pause() override {}
    void Resume() override {}
    void Stop() override {}
    void clearPendingJob() override {}
    // Both forms of Send, like Upload and Download, return an empty job at once: the test looks
    // only at ownership and sends nothing.
    QVFramework::JobOutput Send(const std::string&, const QVFieldMap&, const QVHttpEventPtr&) override { return {}; }
    QVFramework::JobOutput Send(const std::string&, const QVFieldMap&, const QVHttpEventPtr&, const QVHttpReqConfig&,
                                const QVHttpProxySetting&) override
    {
        return {};
    }
    std::string URLEncode(const std::string& s) override { return s; }
    std::string URLDecode(const std::string& s) override { return s; }
    QVFramework::JobOutput Upload(const std::string&, const QVByteArrayPtr&, Poco::UInt64, const std::string&,
                                  const QVHttpUploadEventPtr&, const std::string&) override
    {
        return {};
    }
    QVFramework::JobOutput Upload(const std::string&, const QVByteArrayPtr&, Poco::UInt64, const std::string&,
                                  const QVHttpUploadEventPtr&, const QVHttpReqConfig&, const QVHttpProxySetting&,
                                  const std::string&) override
    {
        return {};
    }
    QVFramework::JobOutput Download(const std::string&, const QVFieldMap&, const QVHttpDownloadEventPtr&) override
    {
        return {};
    }
    QVFramework::JobOutput Download(const std::string&, const QVFieldMap&, const QVHttpDownloadEventPtr&,
                                    const QVHttpReqConfig&, const QVHttpProxySetting&) override
    {
        return {};
    }
    void SetHttpRedirectLimit(const int&) override {}

private:
    int* m_pDeleted;
};

} // namespace

TEST(QVUtilityTest, SlotsOwnTheirObjects)
{
    // Declared outside the inner block, since the holder deletes its last client at the end of
    // that block and the counter must still exist then.
    int deleted = 0;
    {
        QVFramework::QVUtility holder;
        EXPECT_EQ(nullptr, holder.GetQVHttp());
        EXPECT_EQ(nullptr, holder.GetQVUserDefault());
        CountedHttp* first = new CountedHttp(&deleted);
        holder.SetQVHttp(first);
        holder.SetQVHttp(first); // the same client again: kept
        // Deleting the old object without comparing pointers would give 1 here and leave the slot
        // pointing at a destroyed client.
        EXPECT_EQ(0, deleted);
        EXPECT_EQ(first, holder.GetQVHttp());
        CountedHttp* second = new CountedHttp(&deleted);
        holder.SetQVHttp(second);
        // Only the first client is gone at this point; the second goes with the holder, which
        // brings the count to 2.
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(second, holder.GetQVHttp());
    }
    EXPECT_EQ(2, deleted); // the holder deleted what it still held
}

// Compares the two pointers and stores nothing in the shared holder, so other tests in the same
// process see no change.
TEST(QVUtilityTest, OneProcessWideHolder)
{
    QVFramework::QVUtility* a = QVFramework::Singleton<QVFramework::QVUtility>::Instance();
    EXPECT_EQ(a, QVFramework::Singleton<QVFramework::QVUtility>::Instance());
}
