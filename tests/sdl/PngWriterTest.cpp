#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/sdl/PngWriter.h"
#include "sdl/PngDecoder.h"

namespace clinic::test {
namespace {

using sdl::PngWriter;

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Adler-32 the slow way: both sums reduced after every byte.
uint32_t NaiveAdler(std::span<const uint8_t> bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : bytes) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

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

TEST(PngChecksumTest, MatchKnownValues) {
  struct Case {
    std::string_view text;
    uint32_t crc, adler;
  };
  const Case cases[] = {
      {"", 0x00000000u, 0x00000001u},
      {"123456789", 0xCBF43926u, 0x091E01DEu},
      {"Wikipedia", 0xADAAC02Eu, 0x11E60398u},
      {"IEND", 0xAE426082u, 0x02D70121u},  // the CRC every PNG ends with
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PngWriter::Crc32(Bytes(c.text)), c.crc) << c.text;
    EXPECT_EQ(PngWriter::Adler32(Bytes(c.text)), c.adler) << c.text;
  }
}

TEST(PngChecksumTest, RunningValuesAndLongInputsAgreeWithOneShot) {
  // Long enough for several of Adler's reduction runs, all bytes 255 (the worst case).
  const std::vector<uint8_t> ones(20000, 0xFF);
  EXPECT_EQ(PngWriter::Adler32(ones), NaiveAdler(ones));
  const std::vector<uint8_t> pattern = Pattern(64, 40);
  EXPECT_EQ(PngWriter::Adler32(pattern), NaiveAdler(pattern));

  const std::span<const uint8_t> all(pattern);
  const auto head = all.subspan(0, 3001), tail = all.subspan(3001);
  EXPECT_EQ(PngWriter::Crc32(tail, PngWriter::Crc32(head)), PngWriter::Crc32(all));
  EXPECT_EQ(PngWriter::Adler32(tail, PngWriter::Adler32(head)), PngWriter::Adler32(all));
}

TEST(PngWriterTest, TinyImageRoundTrips) {
  // 2 × 2: red, green / blue, half-transparent white.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  const std::vector<uint8_t> file = PngWriter::Encode(2, 2, rgba);
  const DecodedPng png = DecodePng(file);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.width, 2);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.storedBlocks, 1);
  EXPECT_EQ(png.rgba, rgba);
  // The whole file: signature, IHDR, one IDAT of header + block + 2 rows of 1 + 8 bytes +
  // Adler, IEND.
  EXPECT_EQ(file.size(), 8u + 25u + (12u + 2u + 5u + 18u + 4u) + 12u);
}

TEST(PngWriterTest, LargeImagesSpanSeveralStoredBlocks) {
  struct Case {
    int width, height, blocks;
  };
  // 100 rows of 1 + 4 × w bytes against blocks of 65535.
  const Case cases[] = {{163, 100, 1}, {164, 100, 2}, {400, 300, 8}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> rgba = Pattern(c.width, c.height);
    const DecodedPng png = DecodePng(PngWriter::Encode(c.width, c.height, rgba));
    ASSERT_TRUE(png.ok()) << png.error << " at " << c.width << "x" << c.height;
    EXPECT_EQ(png.storedBlocks, c.blocks) << c.width << "x" << c.height;
    EXPECT_EQ(png.rgba, rgba) << c.width << "x" << c.height;
  }
}

TEST(PngWriterTest, RefusesSizesThatDoNotMatchThePixels) {
  const std::vector<uint8_t> rgba(2 * 3 * 4, 0);
  EXPECT_FALSE(PngWriter::Encode(2, 3, rgba).empty());
  EXPECT_TRUE(PngWriter::Encode(3, 3, rgba).empty());
  EXPECT_TRUE(PngWriter::Encode(0, 3, {}).empty());
  EXPECT_TRUE(PngWriter::Encode(-2, -3, rgba).empty());
}

TEST(PngWriterTest, WritesTheFileOrNothing) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "png-writer-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<uint8_t> rgba = Pattern(5, 4);

  const auto file = folder / "shot.png";
  ASSERT_TRUE(PngWriter::Write(file, 5, 4, rgba));
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const DecodedPng png = DecodePng(bytes);
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.rgba, rgba);

  EXPECT_FALSE(PngWriter::Write(folder / "missing" / "shot.png", 5, 4, rgba));
  EXPECT_FALSE(PngWriter::Write(folder / "bad.png", 6, 4, rgba));
  EXPECT_FALSE(std::filesystem::exists(folder / "bad.png"));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u) << "no partial files left behind";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace clinic::test
