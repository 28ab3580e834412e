#pragma once
// A fresh directory under the system temp dir, removed with everything in it at the end of the test.
#include <cstdlib>
#include <string>

#include <Poco/File.h>
#include <Poco/Path.h>

namespace datatest {

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = Poco::Path::temp() + "felthaven-data-XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        if (made)
            m_path = made;
    }
    ~TempDir()
    {
        try
        {
            if (!m_path.empty())
                Poco::File(m_path).remove(true);
        }
        catch (...)
        {
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace datatest
