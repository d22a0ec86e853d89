/*
 * Turns label texts into GL textures and keeps them between frames. Get looks a text up by string,
 * size, alignment and wrap width; on a miss it renders the text with a font from Font, uploads the
 * result and stores it. EndFrame advances the frame count that Get stamps on pictures, and its
 * periodic sweep frees the stale ones. Open has to succeed before Get returns anything, and a
 * pointer from Get is good until a sweep drops that picture.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace clinic::sdl {
namespace {
constexpr size_t kMaxFonts = 24;  // sizes kept open at once
constexpr uint64_t kSweepEvery = 60;
}  // namespace

TextCache::~TextCache() {
  for (auto& [key, picture] : pictures_) {
    if (picture.texture != 0) glDeleteTextures(1, &picture.texture);
  }
  // SDL_ttf wants its fonts closed before TTF_Quit, so the order matters.
  DropFonts();
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open(const std::string& fontFile, std::string& error) {
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ttfStarted_ = true;
  }
  TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 16);
  if (probe == nullptr) {
    error = "font " + fontFile + ": " + TTF_GetError();
    return false;
  }
  TTF_CloseFont(probe);
  fontFile_ = fontFile;
  return true;
}

void TextCache::DropFonts() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

TTF_Font* TextCache::Font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  // The 25th size closes all 24 open fonts instead of choosing one to evict. Cached pictures hold
  // finished textures, so they outlive their font.
  if (fonts_.size() >= kMaxFonts) DropFonts();
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (font != nullptr) fonts_.emplace(pixelSize, font);
  return font;
}

const TextCache::Picture* TextCache::Get(std::string_view text, int pixelSize, Align align, int wrapPixels) {
  if (text.empty() || !open()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  wrapPixels = std::max(wrapPixels, 0);
  // Views the caller's text, so a hit copies no string; Less compares it with the stored
  // std::string keys.
  const std::tuple<std::string_view, int, Align, int> key(text, pixelSize, align, wrapPixels);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture != 0 ? &it->second : nullptr;
  }
  const std::string utf8(text);
  Picture picture;
  picture.lastUsed = frame_;
  // A text SDL_ttf cannot set (not UTF-8, too large) is remembered as such, so it is not
  // tried again every frame.
  const auto remember = [&] { return &pictures_.emplace(Key(utf8, pixelSize, align, wrapPixels), picture).first->second; };

  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* set = nullptr;
  if (wrapPixels > 0 || utf8.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap length of 0 breaks at newlines only.
    set = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapPixels));
  } else {
    set = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
  }
  // RGBA32 puts the bytes in R, G, B, A order on any endianness, as the GL_RGBA upload below reads
  // them.
  SDL_Surface* rgba = set != nullptr ? SDL_ConvertSurfaceFormat(set, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(set);
  if (rgba == nullptr) {
    remember();
    return nullptr;
  }

  picture.width = rgba->w;
  picture.height = rgba->h;
  glGenTextures(1, &picture.texture);
  glBindTexture(GL_TEXTURE_2D, picture.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Surface rows may be padded: a pitch of 48 bytes means 12 pixels per row even when the picture
  // is 10 wide.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  SDL_LockSurface(rgba);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  SDL_UnlockSurface(rgba);
  // This setting is context-wide; left set, it would skew later uploads such as those in Textures,
  // which do not set it.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  SDL_FreeSurface(rgba);
  ++renders_;
  return remember();
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // At frame 360 a picture last used at 59 is 301 frames old and goes; one last used at 60 stays
    // until the sweep at 420.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace clinic::sdl
