/*
 * Gives a test its own directory tree and points the engine's file paths into it for as long as
 * the object lives. Constructor and destructor both drop the settings and credential stores, so
 * neither store carries values across that boundary. The names given to write, read and exists are
 * appended to the root, which already ends in a slash.
 */
#include "TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/CredentialStore.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"

namespace support {

bool removeTree(const std::string& path) {
    std::error_code ec;
    // The error_code form reports a file error through the result instead of throwing, which the
    // destructor relies on. A path that does not exist counts as removed.
    std::filesystem::remove_all(path, ec);
    return !ec;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/gc-test-XXXXXX";
    // mkdtemp replaces the six X's in the string itself, so templ holds the real name afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    m_path = templ + "/";
    mkdir(writable().c_str(), 0755);
    mkdir(privateRoot().c_str(), 0755);
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setWritablePath(writable());
    files->setPrivateRoot(privateRoot());
    files->setPackagePath(packagePath());
    // The stores read their files from the new private directory.
    engine::Settings::destroyInstance();
    engine::CredentialStore::destroyInstance();
}

TempDir::~TempDir() {
    engine::Settings::destroyInstance();
    engine::CredentialStore::destroyInstance();
    engine::FileUtils::getInstance()->reset();
    removeTree(m_path);
}

std::string TempDir::write(const std::string& relative, const std::string& data) const {
    std::filesystem::path full = m_path + relative;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << data;
    return full.string();
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(m_path + relative, std::ios::binary);
    if (!in) return "";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool TempDir::exists(const std::string& relative) const {
    struct stat st;
    return stat((m_path + relative).c_str(), &st) == 0;
}

}  // namespace support
