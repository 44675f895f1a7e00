/*
 * Decodes PNG and JPEG files into 8-bit RGBA RasterImages and encodes RGBA rows as PNG. Each codec
 * works through a state struct handed to a decode or encode function that calls setjmp; the
 * library's error callback records a reason there and jumps back, so that function returns false.
 * The public functions then destroy the library objects, prefix the reason with the path and, when
 * reading, empty the image. Picture sizes are checked before any pixel buffer is allocated, and an
 * encoded PNG is held in memory until it is written in one step.
 */
#include "model/ImageFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "model/FilePaths.h"
#include "model/RegularFile.h"

namespace {

// A background picture is decoded whole into RGBA; a header that claims more
// than this would exhaust memory long before it could be drawn.
constexpr unsigned long long kMaxPixels = 50'000'000ULL;
// The largest side accepted; libpng is given the same limit, so it refuses larger headers while
// reading them.
constexpr std::uint32_t kMaxSide = 65'535;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool Fail(RasterImage& image, std::string* error, const std::string& text) {
  // Emptying the image means a caller never sees a half-decoded picture.
  image.clear();
  SetError(error, text);
  return false;
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::string& path, std::string& reason) {
  RegularFile file;
  if (!file.Open(path)) {
    reason = path + ": " + file.Reason();
    return nullptr;
  }
  // Release comes only after fdopen succeeded, so on failure the descriptor still belongs to
  // `file`.
  FilePtr f(::fdopen(file.Descriptor(), "rb"));
  if (!f) {
    reason = path + ": " + std::strerror(errno);
    return nullptr;
  }
  file.Release();  // the stream closes it now
  return f;
}

bool SizeAcceptable(std::uint32_t width, std::uint32_t height, std::string& reason) {
  if (width == 0 || height == 0) {
    reason = "the picture has no pixels";
    return false;
  }
  // The product is taken in 64 bits: 10000 x 6000 = 60,000,000 pixels is refused even though both
  // sides are within kMaxSide.
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<unsigned long long>(width) * height > kMaxPixels) {
    reason = "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
    return false;
  }
  return true;
}

// ---- PNG ----

// Everything that changes after setjmp lives here, outside the function that
// calls setjmp, so its values survive the jump back from libpng.
struct PngReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  RasterImage* image = nullptr;
  std::vector<png_bytep> rows;
  std::string reason;
};

void PngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  if (state) state->reason = message ? message : "invalid PNG data";
  // png_longjmp does not return; control resumes at the setjmp in DecodePng.
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool DecodePng(PngReadState& s) {
  // setjmp returns non-zero when PngError jumps back here, so any libpng error in the calls below
  // ends as false with s.reason set.
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, s.file);
  // ReadPng has already consumed the 8 signature bytes.
  png_set_sig_bytes(s.png, 8);
  png_set_user_limits(s.png, kMaxSide, kMaxSide);
  png_read_info(s.png, s.info);

  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  if (!SizeAcceptable(width, height, s.reason)) return false;

  // Whatever the colour type, bit depth and interlacing: 8-bit RGBA rows.
  const int colorType = png_get_color_type(s.png, s.info);
  png_set_expand(s.png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is present
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  // After the transforms every pixel must take 4 bytes, so a width of 100 needs 400 bytes a row;
  // any other size would overrun the rows set up below.
  if (png_get_rowbytes(s.png, s.info) != static_cast<png_size_t>(width) * 4) {
    s.reason = "unsupported PNG pixel format";
    return false;
  }

  s.image->width = static_cast<int>(width);
  s.image->height = static_cast<int>(height);
  s.image->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  s.rows.resize(height);
  // Row pointers aim into the image's own buffer, so libpng decodes straight into it, top row
  // first.
  for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.image->rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(s.png, s.rows.data());
  // Reading on to the end makes an error in the data after the pixels fail the read as well.
  png_read_end(s.png, nullptr);
  return true;
}

// ---- JPEG ----

struct JpegErrorManager {
  // pub must stay the first member: JpegErrorExit casts cinfo->err, which points at pub, back to
  // the whole JpegErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  std::string reason;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, text);
  err->reason = text;
  // Control resumes at the setjmp in DecodeJpeg with the formatted message saved in reason.
  std::longjmp(err->jump, 1);
}

// Warnings are not printed; a file that ends before its last scan is an
// error, so a truncated picture is refused instead of shown half grey.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  // A negative level marks a warning; only the premature-end warning is raised to an error, and
  // every other message is dropped.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(cinfo);
}

struct JpegReadState {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  std::FILE* file = nullptr;
  RasterImage* image = nullptr;
  std::vector<JSAMPLE> row;
  // Set once jpeg_create_decompress has run, so ReadJpeg destroys only an object that exists.
  bool created = false;
};

void StoreJpegRow(const JpegReadState& s, std::uint8_t* out) {
  const JSAMPLE* in = s.row.data();
  const int w = s.image->width;
  switch (s.cinfo.out_color_space) {
    case JCS_GRAYSCALE:
      for (int x = 0; x < w; ++x, out += 4) {
        out[0] = out[1] = out[2] = in[x];
        out[3] = 0xFF;
      }
      break;
    case JCS_CMYK:
      // Adobe writes CMYK inverted; the product with K gives the RGB value.
      for (int x = 0; x < w; ++x, out += 4, in += 4) {
        int c = in[0], m = in[1], yy = in[2], k = in[3];
        if (!s.cinfo.saw_Adobe_marker) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        // Example: inverted values c = 200 and k = 128 give a red of 200 * 128 / 255 = 100.
        out[0] = static_cast<std::uint8_t>(c * k / 255);
        out[1] = static_cast<std::uint8_t>(m * k / 255);
        out[2] = static_cast<std::uint8_t>(yy * k / 255);
        out[3] = 0xFF;
      }
      break;
    // DecodeJpeg asks only for grey, CMYK or RGB output, so this case sees 3 samples per pixel.
    default:  // RGB
      for (int x = 0; x < w; ++x, out += 4, in += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0xFF;
      }
      break;
  }
}

bool DecodeJpeg(JpegReadState& s) {
  // The error handlers are installed before jpeg_create_decompress, so that even its failure jumps
  // back to the setjmp below.
  s.cinfo.err = jpeg_std_error(&s.err.pub);
  s.err.pub.error_exit = JpegErrorExit;
  s.err.pub.emit_message = JpegEmitMessage;
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
  jpeg_stdio_src(&s.cinfo, s.file);
  jpeg_read_header(&s.cinfo, TRUE);
  const J_COLOR_SPACE in = s.cinfo.jpeg_color_space;
  // Grey stays grey, CMYK and YCCK are decoded as CMYK for StoreJpegRow to convert, and every
  // other colour space is asked for as RGB.
  if (in == JCS_GRAYSCALE)
    s.cinfo.out_color_space = JCS_GRAYSCALE;
  else if (in == JCS_CMYK || in == JCS_YCCK)
    s.cinfo.out_color_space = JCS_CMYK;
  else
    s.cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&s.cinfo);
  // Output dimensions are known only after jpeg_start_decompress, so the size is checked here,
  // before the pixel buffer is allocated.
  if (!SizeAcceptable(s.cinfo.output_width, s.cinfo.output_height, s.err.reason)) return false;

  s.image->width = static_cast<int>(s.cinfo.output_width);
  s.image->height = static_cast<int>(s.cinfo.output_height);
  s.image->rgba.assign(static_cast<std::size_t>(s.image->width) * s.image->height * 4, 0);
  // One row of output_components samples: 1 for grey, 3 for RGB, 4 for CMYK.
  s.row.resize(static_cast<std::size_t>(s.cinfo.output_width) * s.cinfo.output_components);
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    // The row index is taken before reading, as jpeg_read_scanlines advances output_scanline.
    const std::size_t y = s.cinfo.output_scanline;
    JSAMPROW rowPointer = s.row.data();
    if (jpeg_read_scanlines(&s.cinfo, &rowPointer, 1) != 1) {
      s.err.reason = "the JPEG data end early";
      return false;
    }
    StoreJpegRow(s, s.image->rgba.data() + y * s.image->width * 4);
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

// ---- PNG writing ----

struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string bytes;
  std::string reason;
};

void PngWriteError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
  if (state) state->reason = message ? message : "PNG encoding failed";
  png_longjmp(png, 1);
}

void PngAppend(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  // png_set_write_fn passed &s as the I/O pointer, so the encoded bytes gather in s.bytes.
  state->bytes.append(reinterpret_cast<const char*>(data), length);
}

// Nothing to flush: the bytes stay in memory until WriteFileAtomically.
void PngFlush(png_structp) {}

bool EncodePng(PngWriteState& s, int width, int height, const PngRowSource& row, unsigned pixelsPerMetre) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s, PngAppend, PngFlush);
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // For example, 300 dots per inch is about 11811 pixels per metre.
  if (pixelsPerMetre > 0) png_set_pHYs(s.png, s.info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
  // A figure is mostly runs of one colour: the up filter and a light deflate
  // level cost a third of libpng's adaptive filters at level 6, which took
  // half of a small figure's whole export, for files about half as big again.
  png_set_filter(s.png, 0, PNG_FILTER_UP);
  png_set_compression_level(s.png, 2);
  png_write_info(s.png, s.info);
  // row(y) is called once per row, top to bottom, and its pointer is used only until png_write_row
  // returns.
  for (int y = 0; y < height; ++y) png_write_row(s.png, row(y));
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, RasterImage& image, std::string* error) {
  image.clear();
  std::string reason;
  FilePtr file = OpenForReading(path, reason);
  if (!file) return Fail(image, error, reason);

  png_byte signature[8] = {};
  // A short file or a wrong signature is refused before any libpng object is made.
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0)
    return Fail(image, error, path + ": not a PNG picture");

  PngReadState s;
  s.file = file.get();
  s.image = &image;
  // &s becomes the error pointer that PngError reads to store its reason.
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) {
    // When even the read structure could not be made, nullptr is passed in its place.
    png_destroy_read_struct(s.png ? &s.png : nullptr, nullptr, nullptr);
    return Fail(image, error, path + ": out of memory");
  }
  const bool ok = DecodePng(s);
  // The libpng objects are freed whether decoding succeeded or not; s.reason belongs to s and
  // survives them.
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (!ok) return Fail(image, error, path + ": " + s.reason);
  return true;
}

bool ReadJpeg(const std::string& path, RasterImage& image, std::string* error) {
  image.clear();
  std::string reason;
  FilePtr file = OpenForReading(path, reason);
  if (!file) return Fail(image, error, reason);

  // The state lives on the heap, outside DecodeJpeg's frame, so what DecodeJpeg sets before a
  // longjmp keeps its value afterwards.
  auto s = std::make_unique<JpegReadState>();
  s->file = file.get();
  s->image = &image;
  const bool ok = DecodeJpeg(*s);
  if (s->created) jpeg_destroy_decompress(&s->cinfo);
  if (!ok) return Fail(image, error, path + ": " + s->err.reason);
  return true;
}

bool WritePng(const std::string& path, const RasterImage& image, std::string* error) {
  return WritePng(path, image, 0, error);
}

bool WritePng(const std::string& path, const RasterImage& image, unsigned pixelsPerMetre, std::string* error) {
  // A zero width or height skips this check and is refused by the row-source overload.
  if (image.width > 0 && image.height > 0 &&
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    SetError(error, path + ": the pixel data do not match the picture size");
    return false;
  }
  // Each row starts y * width * 4 bytes into the image buffer, which outlives the call.
  const auto row = [&image](int y) { return image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4; };
  return WritePng(path, image.width, image.height, row, pixelsPerMetre, error);
}

bool WritePng(const std::string& path, int width, int height, const PngRowSource& row, unsigned pixelsPerMetre,
              std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, path + ": the picture has no pixels");
    return false;
  }
  PngWriteState s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, PngWriteError, PngWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.png || !s.info) {
    png_destroy_write_struct(s.png ? &s.png : nullptr, nullptr);
    SetError(error, path + ": out of memory");
    return false;
  }
  const bool encoded = EncodePng(s, width, height, row, pixelsPerMetre);
  // Freed on both outcomes; the reason is read from s afterwards.
  png_destroy_write_struct(&s.png, &s.info);
  if (!encoded) {
    SetError(error, path + ": " + s.reason);
    return false;
  }
  // Through a temporary file renamed over `path`: a failed write never
  // leaves a truncated picture behind.
  return WriteFileAtomically(path, s.bytes, error);
}
