// Fresh application and per-user data folders for one test, made current through
// engine::Application and removed afterwards.
#pragma once

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"

namespace testsupport {

class TempDataFolders {
public:
    TempDataFolders()
    {
        static std::atomic<int> counter{0};
        m_root = std::filesystem::temp_directory_path() /
                 ("grove-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(app());
        std::filesystem::create_directories(user());
        engine::Application::setDataPaths(app(), user());
    }
    ~TempDataFolders()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempDataFolders(const TempDataFolders&) = delete;
    TempDataFolders& operator=(const TempDataFolders&) = delete;

    std::filesystem::path root() const { return m_root; }
    std::filesystem::path app() const { return m_root / "app"; }
    std::filesystem::path user() const { return m_root / "user"; }

    static void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    /// `writeFile`, making the folders on the way first.
    static void writeFileMakingFolders(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, text);
    }
    /// Writes `text` to `relative` below the application data folder, as the packer would lay it out.
    void writeAppFile(const std::string& relative, const std::string& text) const
    {
        writeFileMakingFolders(app() / relative, text);
    }
    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Names of the entries of `folder`, sorted.
    static std::vector<std::string> list(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_root;
};

} // namespace testsupport
