#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <epoxy/gl.h>

struct _TTF_Font;

namespace clinic::sdl {

// Pictures of label texts, set with SDL_ttf: one texture per text, pixel size and line
// alignment, white on clear (the interface tints it with the label's colour, so a colour
// change costs nothing). A text is rendered again only when that text at that size is not
// cached yet; pictures not used for `kKeepFrames` frames are dropped.
//
// Texts with line breaks are set on several lines, aligned left, centred or right; with a
// wrap width, lines longer than that many pixels are broken at spaces as well.
class TextCache {
 public:
  enum class Align : uint8_t { Left, Center, Right };
  struct Picture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels; row 0 of the texture is the top
    uint64_t lastUsed = 0;
  };

  static constexpr uint64_t kKeepFrames = 300;
  static constexpr int kMaxPixelSize = 512;

  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // Needs the GL context current. False with a reason when the font cannot be read.
  bool Open(const std::string& fontFile, std::string& error);
  bool open() const { return !fontFile_.empty(); }

  // The picture of `text` at `pixelSize` (clamped to 1..kMaxPixelSize); nullptr for an
  // empty text, or when SDL_ttf cannot set it (remembered: it is not tried every frame).
  // `wrapPixels` > 0 breaks lines wider than that (0: at line breaks only).
  const Picture* Get(std::string_view text, int pixelSize, Align align, int wrapPixels = 0);
  // Ends a frame: counts frames and drops pictures unused for long.
  void EndFrame();

  size_t size() const { return pictures_.size(); }
  uint64_t renders() const { return renders_; }  // pictures set since Open

 private:
  using Key = std::tuple<std::string, int, Align, int>;
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tuple<std::string_view, int, Align, int>(std::get<0>(a), std::get<1>(a), std::get<2>(a),
                                                           std::get<3>(a)) <
             std::tuple<std::string_view, int, Align, int>(std::get<0>(b), std::get<1>(b), std::get<2>(b),
                                                           std::get<3>(b));
    }
  };
  _TTF_Font* Font(int pixelSize);
  void DropFonts();

  std::string fontFile_;
  std::map<int, _TTF_Font*> fonts_;
  std::map<Key, Picture, Less> pictures_;
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace clinic::sdl
