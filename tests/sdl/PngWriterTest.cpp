#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/PngWriter.h"
#include "sdl/PngDecoder.h"

namespace clinic::test {
namespace {

using sdl::PngWriter;
namespace fs = std::filesystem;

// An image whose every byte tells where it is, so swapped rows or channels show.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13), static_cast<uint8_t>(x ^ y),
                               static_cast<uint8_t>(255 - x)});
    }
  }
  return rgba;
}

// A screenshot-like picture: a sky, a floor and a few boxes, each one flat colour.
std::vector<uint8_t> FlatAreas(int width, int height) {
  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool box = (x / 90 + y / 120) % 3 == 0;
      if (y < height / 3) {
        rgba.insert(rgba.end(), {217, 237, 247, 255});
      } else if (box) {
        rgba.insert(rgba.end(), {200, 60, 40, 255});
      } else {
        rgba.insert(rgba.end(), {120, 160, 110, 255});
      }
    }
  }
  return rgba;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriterTest, PicturesRoundTripPixelForPixel) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1, 1}, {2, 3}, {5, 4}, {163, 100}, {400, 300}, {540, 960}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> rgba = Pattern(c.width, c.height);
    const DecodedPng png = DecodePng(PngWriter::Encode(c.width, c.height, rgba));
    ASSERT_TRUE(png.ok()) << png.error << " at " << c.width << "x" << c.height;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_EQ(png.rgba, rgba) << c.width << "x" << c.height;
  }
  // The first row is the top one, and the channels keep their order.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const DecodedPng png = DecodePng(PngWriter::Encode(2, 2, rgba));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(std::vector<uint8_t>(png.At(1, 0), png.At(1, 0) + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(png.At(1, 1), png.At(1, 1) + 4), (std::vector<uint8_t>{255, 255, 255, 128}));
}

TEST(PngWriterTest, FlatAreasAreCompressed) {
  const int w = 540, h = 960;
  const std::vector<uint8_t> rgba = FlatAreas(w, h);
  const std::vector<uint8_t> file = PngWriter::Encode(w, h, rgba);
  const DecodedPng png = DecodePng(file);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.rgba, rgba);
  EXPECT_LT(file.size(), rgba.size() / 50) << "a picture of flat colours is far smaller than its pixels";
}

TEST(PngWriterTest, RefusesSizesThatDoNotMatchThePixels) {
  const std::vector<uint8_t> rgba(2 * 3 * 4, 0);
  EXPECT_FALSE(PngWriter::Encode(2, 3, rgba).empty());
  EXPECT_TRUE(PngWriter::Encode(3, 3, rgba).empty());
  EXPECT_TRUE(PngWriter::Encode(0, 3, {}).empty());
  EXPECT_TRUE(PngWriter::Encode(-2, -3, rgba).empty());
}

class PngWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  size_t Files() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
    return n;
  }

  // One folder per test: CTest runs them side by side.
  const fs::path folder_ = fs::path(testing::TempDir()) /
                           (std::string("png-writer-") + testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PngWriteTest, WritesTheFileAndLeavesNothingElse) {
  const std::vector<uint8_t> rgba = Pattern(5, 4);
  const fs::path file = folder_ / "shot.png";
  ASSERT_TRUE(PngWriter::Write(file, 5, 4, rgba));
  const DecodedPng png = DecodePng(ReadBytes(file));
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.rgba, rgba);
  // Writing again replaces it.
  const std::vector<uint8_t> other = FlatAreas(5, 4);
  ASSERT_TRUE(PngWriter::Write(file, 5, 4, other));
  EXPECT_EQ(DecodePng(ReadBytes(file)).rgba, other);
  EXPECT_EQ(Files(), 1u) << "no temporary file left behind";
}

TEST_F(PngWriteTest, AFailedWriteIsReportedAndLeavesNoFileAndTheEarlierPictureIntact) {
  const std::vector<uint8_t> rgba = Pattern(5, 4);
  const fs::path shot = folder_ / "shot.png";
  ASSERT_TRUE(PngWriter::Write(shot, 5, 4, rgba));
  const std::vector<uint8_t> good = ReadBytes(shot);

  // A folder that does not exist.
  std::string error;
  EXPECT_FALSE(PngWriter::Write(folder_ / "missing" / "shot.png", 5, 4, rgba, &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder_ / "missing"));

  // The temporary file cannot be made (a folder has its name): the earlier picture stays.
  fs::create_directory(folder_ / "shot.png.tmp");
  error.clear();
  EXPECT_FALSE(PngWriter::Write(shot, 5, 4, FlatAreas(5, 4), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(shot), good);
  fs::remove(folder_ / "shot.png.tmp");

  // Pixels that do not match the size: nothing is written, the earlier picture stays.
  error.clear();
  EXPECT_FALSE(PngWriter::Write(shot, 6, 4, rgba, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(shot), good);

  // The name is a folder's: the rename fails and the temporary file goes.
  fs::create_directories(folder_ / "taken.png" / "inside");
  error.clear();
  EXPECT_FALSE(PngWriter::Write(folder_ / "taken.png", 5, 4, rgba, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(folder_ / "taken.png.tmp"));

  EXPECT_EQ(Files(), 2u) << "only shot.png and the taken.png folder";
}

}  // namespace
}  // namespace clinic::test
