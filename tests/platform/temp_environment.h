#pragma once
// The shared scratch folder as a home (C:) with its Windows directory and application directory for
// one test, set through HOME, WINDIR and KESTRAVO_HOME (TEMP and TMPDIR are cleared); everything is
// restored and removed after.
#include "tests/support/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

class TempEnvironment : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the file (and its folders) below the home folder.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
    std::filesystem::path MakeFolder(const std::string& relative) const;
    std::string ReadFile(const std::filesystem::path& path) const;
    void SetEnvironment(const char* name, const std::optional<std::string>& value);

    std::filesystem::path root;    // holds home
    std::filesystem::path home;    // C:
    std::filesystem::path windows; // C:\WINDOWS
    std::filesystem::path app;     // C:\KESTRAVO

private:
    std::optional<testsupport::ScratchFolder> scratch_;
};
