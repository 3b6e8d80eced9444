#include "glyph_keeping.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A cache folder and a font file of the test's own, and the environment
// pointing at them for the test's length.
class GlyphKeeping : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name must be a writable array.
    char name[] = "/tmp/marutawari-keeping-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    font_ = root_ + "/face.ttf";
    write(font_, "not really a face");
    for (const char* variable : {"XDG_CACHE_HOME", "HOME"}) {
      const char* value = std::getenv(variable);
      // An unset variable is saved as nullopt, distinct from an empty one, so that TearDown can
      // unset it again.
      saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
    std::system(("rm -rf '" + root_ + "'").c_str());
  }
  static void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string root_, font_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  // Includes 0 and 255, so handling the bytes as text that ends at a zero would show.
  const std::vector<std::uint8_t> glyphs_{1, 2, 3, 0, 255};
};

TEST_F(GlyphKeeping, WhatIsKeptComesBackForTheSameFontFile) {
  EXPECT_FALSE(kept_glyphs_for(font_));
  keep_glyphs_for(font_, glyphs_);
  EXPECT_EQ(kept_glyphs_for(font_), glyphs_);
  struct stat info {};
  ASSERT_EQ(stat((root_ + "/cache/marutawari").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder is the user's own";
}

TEST_F(GlyphKeeping, AChangedOrOtherFontFileGetsNothing) {
  keep_glyphs_for(font_, glyphs_);
  EXPECT_FALSE(kept_glyphs_for(root_ + "/other.ttf")) << "a missing file";
  // The same contents under another path: matching contents alone must not be enough.
  write(root_ + "/other.ttf", "not really a face");
  EXPECT_FALSE(kept_glyphs_for(root_ + "/other.ttf")) << "another file";
  // The new text is longer, 24 bytes against 17, so the change shows in the size even if both
  // writes share a timestamp.
  write(font_, "not really a face either");
  EXPECT_FALSE(kept_glyphs_for(font_)) << "the same file, changed";
}

TEST_F(GlyphKeeping, WithoutAUsableCacheFolderNothingIsKeptAndNothingFails) {
  write(root_ + "/a-file", "");
  // A path that runs through a plain file cannot be created as a folder.
  setenv("XDG_CACHE_HOME", (root_ + "/a-file/cache").c_str(), 1);
  keep_glyphs_for(font_, glyphs_);
  EXPECT_FALSE(kept_glyphs_for(font_));

  setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not an absolute path: ignored
  // With HOME gone as well, there is no fallback folder to use.
  unsetenv("HOME");
  keep_glyphs_for(font_, glyphs_);
  EXPECT_FALSE(kept_glyphs_for(font_));

  setenv("HOME", root_.c_str(), 1);  // then ~/.cache
  keep_glyphs_for(font_, glyphs_);
  EXPECT_EQ(kept_glyphs_for(font_), glyphs_);
  EXPECT_EQ(access((root_ + "/.cache/marutawari/glyphs").c_str(), R_OK), 0);
}

TEST_F(GlyphKeeping, WhatElseStandsInTheKeptFilesPlaceIsIgnored) {
  const std::string folder = root_ + "/cache/marutawari";
  ASSERT_EQ(mkdir((root_ + "/cache").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // Opening a pipe for plain reading waits for a writer, so a blocking open would hang the test
  // here.
  ASSERT_EQ(mkfifo((folder + "/glyphs").c_str(), 0600), 0);
  EXPECT_FALSE(kept_glyphs_for(font_)) << "a pipe nobody writes to must not block";
  ASSERT_EQ(unlink((folder + "/glyphs").c_str()), 0);
  write(folder + "/glyphs", "font " + font_ + "\n");  // a header cut short
  EXPECT_FALSE(kept_glyphs_for(font_));
  keep_glyphs_for(font_, glyphs_);  // put right by the next keeping
  EXPECT_EQ(kept_glyphs_for(font_), glyphs_);
}

}  // namespace
