#pragma once
// Shared set-up of the table tests: a fresh writable directory per test, helpers that write table
// files into it, and a return to "no table created" afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "Platform/PlatformServices.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/TempDir.h"

// An element with text, for building rows: el("id", 3) gives <id>3</id>.
template <class V>
std::string el(const std::string& name, const V& value) {
    std::string text;
    if constexpr (std::is_arithmetic_v<V>) text = std::to_string(value);
    else text = value;
    return "<" + name + ">" + text + "</" + name + ">";
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        engine::LogRecorder::clear();
        PlatformServices::setDeviceType(0);
        configrules::setResourceRetina(false);
    }
    void TearDown() override {
        configregistry::destroyAll();
        PlatformServices::setDeviceType(0);
        configrules::setResourceRetina(false);
        engine::LogRecorder::clear();
    }

    std::string writable() const { return m_dir.writable(); }

    // Writes a file into the writable directory.
    void writeFile(const std::string& name, const std::string& content) const {
        m_dir.write("writable/" + name, content);
    }
    void removeFile(const std::string& name) const { std::filesystem::remove(writable() + name); }

    // A table file: one group element per entry of `groups`, each holding "item" rows whose inner
    // XML is given.
    static std::string tableXml(const std::string& group, const std::vector<std::vector<std::string>>& groups) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n";
        for (const auto& rows : groups) {
            xml += "  <" + group + ">\n";
            for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
            xml += "  </" + group + ">\n";
        }
        return xml + "</config>\n";
    }
    void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) const {
        writeFile(file, tableXml(group, {rows}));
    }

    // The sample table set the host ships, copied into the writable directory.
    void copyFixtures() const {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_RESOURCES_DIR) + "/tables"))
            std::filesystem::copy_file(entry.path(), writable() + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Log lines that contain the text.
    static int logLinesWith(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::LogRecorder::logLines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

private:
    support::TempDir m_dir;
};
