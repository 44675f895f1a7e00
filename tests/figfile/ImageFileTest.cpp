/*
 * Tests the PNG and JPEG readers and the PNG writer. Files are written back and read again, output
 * is checked to be byte-identical, bad input is refused, and every libpng storage format is
 * converted to 8-bit RGBA. The helper writers call libpng and libjpeg directly, so the readers are
 * checked against files they did not produce. Damaged files are made by cutting or altering the
 * bytes of a good file. Each failed read is expected to leave the image empty and to give an error
 * that names the path.
 */
#include <gtest/gtest.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "model/ImageFile.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) { return TempFolder::Read(p); }

// Binary mode keeps the bytes exactly as given, with no newline translation, so truncated and
// altered images reach the reader unchanged.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Lays out pixels row by row, 4 bytes each. Red runs 0..255 across x, green runs 0..255 down y,
// blue is the low byte of x+y, and alpha is 255-x. For w=37, x=36 gives red 36*255/36=255 and
// alpha 219. Both w and h must be at least 2, because the code divides by w-1 and h-1.
RasterImage Gradient(int w, int h) {
  RasterImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      px[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      px[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      px[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
      px[3] = static_cast<std::uint8_t>(255 - x);
    }
  return img;
}

// Returns the start of the 4 bytes for (x,y), at byte offset (y*width+x)*4. In a 2 x 2 image,
// (1,1) starts at byte 12.
const std::uint8_t* Pixel(const RasterImage& img, int x, int y) {
  return &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

class ImageFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // folder_ is declared before dir_, so it is built first and dir_ can take its root.
  TempFolder folder_{"qp_image_"};
  fs::path dir_ = folder_.Root();
};

// A PNG written by libpng itself in one of its stored formats; `rows` hold
// the packed samples of each row as the format defines them.
struct PngFormat {
  const char* name;
  // A PNG_COLOR_TYPE_ value; with bitDepth it must be a pair libpng accepts.
  int colorType;
  int bitDepth;
  // PNG_INTERLACE_NONE or PNG_INTERLACE_ADAM7, so the reader's de-interlacing is also exercised.
  int interlace;
};

// A failed ASSERT here only returns from this helper. The calling test goes on and fails later
// when it reads the file.
void WriteRawPng(const std::string& path, const PngFormat& f, int w, int h,
                 const std::vector<std::vector<png_byte>>& rows, const std::vector<png_color>& palette = {},
                 const std::vector<png_byte>& trans = {}) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng longjmps back here on an error, so a nonzero return ends the helper through the failed
  // assertion.
  ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
  png_init_io(png, fp);
  png_set_IHDR(png, info, w, h, f.bitDepth, f.colorType, f.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // For a palette image, tRNS gives one alpha per palette entry, starting from entry 0. Entries it
  // does not cover stay opaque.
  if (!trans.empty()) png_set_tRNS(png, info, trans.data(), static_cast<int>(trans.size()), nullptr);
  png_write_info(png, info);
  if (f.bitDepth == 16) png_set_swap(png);  // rows below are little-endian 16-bit samples
  std::vector<png_bytep> pointers;
  // png_write_image takes non-const row pointers, so the const rows are cast to fit.
  for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(fp);
}

// A JPEG written with libjpeg: `components` 1 (grey) or 3 (RGB), one colour
// per image so lossy compression keeps it within a few levels.
void WriteJpeg(const std::string& path, int w, int h, int components, const std::vector<JSAMPLE>& colour) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, fp);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row;
  // One row repeats the colour w times and is written for every scanline, so the whole picture is
  // a single flat colour.
  for (int x = 0; x < w; ++x) row.insert(row.end(), colour.begin(), colour.end());
  // jpeg_write_scanlines advances next_scanline by one each call, which ends the loop after h
  // rows.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(fp);
}

}  // namespace

TEST_F(ImageFileTest, WrittenPngReadsBackPixelForPixel) {
  const RasterImage img = Gradient(37, 23);
  std::string error;
  ASSERT_TRUE(WritePng(Path("a.png"), img, &error)) << error;
  RasterImage back;
  ASSERT_TRUE(ReadPng(Path("a.png"), back, &error)) << error;
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 23);
  EXPECT_EQ(back.rgba, img.rgba);
  // A successful write must leave no temporary ".part" file beside the result.
  EXPECT_FALSE(fs::exists(Path("a.png.part")));
}

TEST_F(ImageFileTest, WritingTwiceGivesTheSameBytesWithoutTimeChunk) {
  const RasterImage img = Gradient(16, 16);
  ASSERT_TRUE(WritePng(Path("a.png"), img));
  ASSERT_TRUE(WritePng(Path("b.png"), img));
  const std::string a = ReadBytes(Path("a.png"));
  EXPECT_EQ(a, ReadBytes(Path("b.png")));
  // With no tIME chunk, the output depends only on the pixels, so two writes match byte for byte.
  EXPECT_EQ(a.find("tIME"), std::string::npos);
}

TEST_F(ImageFileTest, WritingRefusesInconsistentPictures) {
  RasterImage empty;
  std::string error;
  EXPECT_FALSE(WritePng(Path("e.png"), empty, &error));
  EXPECT_NE(error.find("no pixels"), std::string::npos);

  // A 4 x 4 picture needs 64 bytes; cutting rgba to 10 must be refused before any file is made.
  RasterImage shortData = Gradient(4, 4);
  shortData.rgba.resize(10);
  EXPECT_FALSE(WritePng(Path("s.png"), shortData, &error));
  EXPECT_FALSE(fs::exists(Path("s.png")));

  EXPECT_FALSE(WritePng(Path("missing/folder/x.png"), Gradient(4, 4), &error));
  EXPECT_NE(error.find("missing/folder/x.png"), std::string::npos);
}

// Every stored format comes out as 8-bit RGBA: a 2 x 2 picture of black,
// white, a mid grey or palette colour, and (where the format has it) a
// transparent pixel.
TEST_F(ImageFileTest, EveryPngFormatBecomesEightBitRgba) {
  struct Case {
    PngFormat format;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
    std::vector<png_byte> trans;
    std::array<std::uint8_t, 4> topLeft, topRight, bottomRight;
  };
  // Worked example for the palette case: top row 0x01 holds indices 0 and 1 (red, blue), and
  // bottom row 0x21 holds 2 and 1. tRNS {255,0} makes entry 1 transparent, so blue comes out with
  // alpha 0. Sixteen-bit samples are given little-endian, so {0,0xFF} is 0xFF00, which reads as
  // 255.
  const std::vector<Case> cases = {
      {{"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE}, {{0x40}, {0x80}}, {}, {},
       {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {{"grey 8-bit interlaced", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_ADAM7}, {{0, 255}, {128, 64}}, {}, {},
       {0, 0, 0, 255}, {255, 255, 255, 255}, {64, 64, 64, 255}},
      {{"grey+alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_INTERLACE_NONE},
       {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, {0, 0x80, 0xFF, 0xFF, 0, 0x40, 0xFF, 0xFF}}, {}, {},
       {0, 0, 0, 255}, {255, 255, 255, 0}, {64, 64, 64, 255}},
      {{"palette 4-bit with transparency", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE}, {{0x01}, {0x21}},
       {{255, 0, 0}, {0, 0, 255}, {0, 128, 0}}, {255, 0},
       {255, 0, 0, 255}, {0, 0, 255, 0}, {0, 0, 255, 0}},
      {{"RGB 16-bit interlaced", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7},
       {{0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0x80}}, {}, {},
       {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 128, 255}},
      {{"RGBA 8-bit", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE},
       {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, {}, {},
       {1, 2, 3, 4}, {5, 6, 7, 8}, {13, 14, 15, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.name);
    WriteRawPng(Path("f.png"), c.format, 2, 2, c.rows, c.palette, c.trans);
    RasterImage img;
    std::string error;
    ASSERT_TRUE(ReadPng(Path("f.png"), img, &error)) << error;
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    // 2 x 2 pixels at 4 bytes each.
    ASSERT_EQ(img.rgba.size(), 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(Pixel(img, 0, 0), Pixel(img, 0, 0) + 4),
              std::vector<std::uint8_t>(c.topLeft.begin(), c.topLeft.end()));
    EXPECT_EQ(std::vector<std::uint8_t>(Pixel(img, 1, 0), Pixel(img, 1, 0) + 4),
              std::vector<std::uint8_t>(c.topRight.begin(), c.topRight.end()));
    EXPECT_EQ(std::vector<std::uint8_t>(Pixel(img, 1, 1), Pixel(img, 1, 1) + 4),
              std::vector<std::uint8_t>(c.bottomRight.begin(), c.bottomRight.end()));
  }
}

TEST_F(ImageFileTest, DamagedPngsAreRefusedWithAReason) {
  ASSERT_TRUE(WritePng(Path("good.png"), Gradient(64, 64)));
  const std::string good = ReadBytes(Path("good.png"));

  std::string flipped = good;
  // XOR changes one byte in the middle of the file, so the damage lies inside its chunk data
  // rather than the header.
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"truncated after the header", good.substr(0, 40)},
      {"truncated in the data", good.substr(0, good.size() / 2)},
      {"corrupted data", flipped},
      {"text file", "x y\n1 2\n3 4\n"},
      {"empty file", ""},
      {"signature only", good.substr(0, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("bad.png"), c.bytes);
    // The image starts non-empty so the test can see that a failed read clears it.
    RasterImage img = Gradient(3, 3);
    std::string error;
    EXPECT_FALSE(ReadPng(Path("bad.png"), img, &error));
    EXPECT_TRUE(img.empty());
    EXPECT_TRUE(img.rgba.empty());
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
  }
}

TEST_F(ImageFileTest, PngHeaderClaimingAHugePictureIsRefused) {
  // IHDR of 60000 x 60000 pixels with a valid CRC and no image data.
  ASSERT_TRUE(WritePng(Path("small.png"), Gradient(2, 2)));
  std::string bytes = ReadBytes(Path("small.png"));
  // IHDR width and height are big-endian at offsets 16 and 20. 0x0000EA60 is the 60000 named
  // above.
  const std::string side = {'\0', '\0', static_cast<char>(0xEA), static_cast<char>(0x60)};
  bytes.replace(16, 4, side);
  bytes.replace(20, 4, side);
  // The PNG CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and is
  // stored big-endian just after them at offset 29.
  const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17);
  for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<char>((crc >> (24 - 8 * k)) & 0xFF);
  WriteBytes(Path("huge.png"), bytes);
  RasterImage img;
  std::string error;
  EXPECT_FALSE(ReadPng(Path("huge.png"), img, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

TEST_F(ImageFileTest, MissingFileNamesThePath) {
  RasterImage img;
  std::string error;
  EXPECT_FALSE(ReadPng(Path("none.png"), img, &error));
  EXPECT_NE(error.find("none.png"), std::string::npos);
  EXPECT_FALSE(ReadJpeg(Path("none.jpg"), img, &error));
  EXPECT_NE(error.find("none.jpg"), std::string::npos);
}

TEST_F(ImageFileTest, JpegInGreyAndColourBecomesRgba) {
  struct Case {
    const char* name;
    int components;
    std::vector<JSAMPLE> colour;
    std::array<int, 3> rgb;
  };
  const std::vector<Case> cases = {
      {"grey", 1, {100}, {100, 100, 100}},
      {"colour", 3, {200, 40, 90}, {200, 40, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJpeg(Path("p.jpg"), 24, 10, c.components, c.colour);
    RasterImage img;
    std::string error;
    ASSERT_TRUE(ReadJpeg(Path("p.jpg"), img, &error)) << error;
    ASSERT_EQ(img.width, 24);
    ASSERT_EQ(img.height, 10);
    ASSERT_EQ(img.rgba.size(), 24u * 10 * 4);
    // Samples both edge rows at the left, middle and right columns. The tolerance of 4 allows for
    // lossy compression, and alpha must be 255 because JPEG has none.
    for (int y : {0, 9})
      for (int x : {0, 12, 23}) {
        const std::uint8_t* px = Pixel(img, x, y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], c.rgb[k], 4) << "pixel " << x << "," << y;
        EXPECT_EQ(px[3], 255);
      }
  }
}

// The standard libjpeg error manager ends the process on a fatal error, so these cases pass only
// if ReadJpeg handles errors itself.
TEST_F(ImageFileTest, DamagedJpegsAreRefusedWithoutEndingTheProcess) {
  WriteJpeg(Path("good.jpg"), 64, 64, 3, {10, 20, 30});
  const std::string good = ReadBytes(Path("good.jpg"));
  std::string badStart = good;
  // Byte 1 is the second byte of the start-of-image marker.
  badStart[1] = 0x00;  // no start-of-image marker
  // A valid PNG under a .jpg name checks that the reader goes by the content, not the extension.
  ASSERT_TRUE(WritePng(Path("x.png"), Gradient(4, 4)));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"garbage", std::string(300, 'q')},
      {"empty", ""},
      {"truncated", good.substr(0, good.size() * 2 / 3)},
      {"truncated in the header", good.substr(0, 30)},
      {"no start marker", badStart},
      {"PNG named .jpg", ReadBytes(Path("x.png"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("bad.jpg"), c.bytes);
    RasterImage img = Gradient(3, 3);
    std::string error;
    EXPECT_FALSE(ReadJpeg(Path("bad.jpg"), img, &error));
    EXPECT_TRUE(img.empty());
    EXPECT_NE(error.find("bad.jpg: "), std::string::npos) << error;
    // The error must give a reason after the "path: " prefix, not just the path.
    EXPECT_GT(error.size(), std::string(Path("bad.jpg: ")).size());
  }
}
