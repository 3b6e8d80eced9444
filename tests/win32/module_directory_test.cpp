/*
 * Checks that a program's directory is its path cut before the last separator, first on fixed
 * paths, then on what module_directory() reports for the running test.
 */
#include "module_directory.h"

#include <gtest/gtest.h>

#include <string>

TEST(WindowsModuleDirectory, IsThePathsDirectoryOrEmptyWithoutOne) {
  // Paths go in wide and come back narrow, so the 丸太 row also exercises the character conversion.
  const struct {
    const wchar_t* path;
    std::string directory;
  } cases[] = {
      {L"C:\\Games\\marutawari\\marutawari.exe", "C:\\Games\\marutawari"},
      {L"C:/Games/marutawari.exe", "C:/Games"},
      {L"\\\\server\\share\\丸太\\marutawari.exe", "\\\\server\\share\\丸太"},
      // Without a directory the sounds are not looked for in the working one.
      {L"marutawari.exe", ""},
      {L"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directory_of(c.path), c.directory) << c.directory;
  }
}

TEST(WindowsModuleDirectory, OfThisProgramEndsWithoutASeparator) {
  const std::string directory = module_directory();
  // Fatal, because back() on an empty string is undefined.
  ASSERT_FALSE(directory.empty());
  EXPECT_NE(directory.back(), '\\');
  EXPECT_NE(directory.back(), '/');
}
