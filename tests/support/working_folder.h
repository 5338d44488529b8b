// Tests of files the program keeps in its working directory (book.dat, players.dat) run in
// a fresh folder of their own, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class WorkingFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        std::string pattern = testing::TempDir() + "tarvix-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(folder_);
    }

    // Every file in the folder, as a draft left behind would show.
    int FilesInFolder() const {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_))
            ++files;
        return files;
    }

    std::filesystem::path folder_;

  private:
    std::filesystem::path home_;
};
