/*
 * Loads each layout with a fresh LayoutReader and returns the problems the reader noted, making no
 * use of the node tree. checkDirectory runs check over the sorted list from listLayoutFiles.
 */
#include "engine/layout/LayoutChecker.h"

#include "engine/base/Assets.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

std::vector<std::string> LayoutChecker::check(const std::string& path, NodeLoaderLibrary* library,
                                              bool skipUnknownClasses)
{
    auto* reader = new LayoutReader(library);
    reader->setLenientClasses(skipUnknownClasses);
    reader->read(path, nullptr);
    std::vector<std::string> problems;
    // The filter matches the wording of the message in LayoutReader::readNode, so the two must
    // change together.
    for (const std::string& p : reader->getProblems())
        if (!skipUnknownClasses || p.find(": no loader for class ") == std::string::npos)
            problems.push_back(p);
    reader->release();
    return problems;
}

std::vector<std::string> LayoutChecker::listLayoutFiles(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path base = Assets::fullPath(dir);
    std::error_code ec;
    if (!fs::is_directory(base, ec))
        return out;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
    {
        if (!it->is_regular_file(ec) || it->path().extension() != ".ccbi")
            continue;
        fs::path rel = fs::relative(it->path(), base, ec);
        // With dir "ui", a file menu/a.ccbi below it is listed as "ui/menu/a.ccbi".
        out.push_back((fs::path(dir) / rel).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, std::vector<std::string>> LayoutChecker::checkDirectory(const std::string& dir,
                                                                               NodeLoaderLibrary* library,
                                                                               bool skipUnknownClasses)
{
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& file : listLayoutFiles(dir))
    {
        std::vector<std::string> problems = check(file, library, skipUnknownClasses);
        if (!problems.empty())
            out[file] = problems;
    }
    return out;
}

} // namespace engine
