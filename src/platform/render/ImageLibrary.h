#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clinic {

// The pictures sprites are cut from: named RGBA images made by code (the game ships no
// image files; its icons are drawn procedurally at start). A Sprite names one by
// `Sprite::image`. Process-wide like the asset registry, and emptied by a statics reset.
//
// Every change to an image gives it a new `version`, unique over the whole run (a removed
// and re-added image never repeats an old one), so a renderer that keeps the image on the
// GPU uploads it again exactly when it changed. Each name keeps one `slot` for the run, a
// small index a renderer can keep its copies by.
class ImageLibrary {
 public:
  struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, row 0 the top row, not premultiplied
    uint64_t version = 0;
    uint32_t slot = 0;
    bool painted() const { return !paint; }

   private:
    friend class ImageLibrary;
    std::function<std::vector<uint8_t>()> paint;  // set until the pixels are drawn
  };

  static ImageLibrary& Instance();

  // Adds the image, or replaces the one of that name. False (nothing changes) for an empty
  // name, a size below 1 or above kMaxSide, or pixels that are not width × height × 4 bytes.
  static constexpr int kMaxSide = 4096;
  bool Set(std::string_view name, int width, int height, std::vector<uint8_t> rgba);
  // Adds the image, or replaces the one of that name, with pixels drawn by `paint` the first
  // time the image is looked up (a run that never draws never paints). `paint` must return
  // width × height × 4 bytes; anything else leaves a transparent image. False as for Set,
  // and for an empty painter.
  using Painter = std::function<std::vector<uint8_t>()>;
  bool SetPainted(std::string_view name, int width, int height, Painter paint);
  // Drops an image; false when there was none.
  bool Remove(std::string_view name);

  // The image of that name (painted now if it is drawn on demand), or nullptr. The pointer
  // stays good until the image is removed or replaced.
  const Picture* Find(std::string_view name) const;
  // The image of that name as it stands, without painting it; nullptr when there is none.
  const Picture* Peek(std::string_view name) const;
  // Number of slots handed out so far (slots of removed images stay reserved).
  uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
  size_t size() const { return byName_.size(); }

  // Drops every image (tests, a fresh content load). Slots and versions keep counting.
  void Clear();

 private:
  ImageLibrary() = default;
  bool Add(std::string_view name, int width, int height, std::vector<uint8_t> rgba, Painter paint);
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> byName_;
  std::vector<std::string> slots_;  // name of each slot
  uint64_t nextVersion_ = 0;
};

}  // namespace clinic
