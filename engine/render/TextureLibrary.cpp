/*
 * Maps names to picture-making functions plus the options their textures need, behind one mutex.
 * The constructor stores only lambdas, so no pixels exist until someone calls an entry's make.
 * Callers may add entries at any time and look them up by name, receiving copies rather than
 * references into the map.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/render/ProceduralTextures.h"

namespace furrow {

TextureLibrary& TextureLibrary::global() {
  static TextureLibrary library;
  return library;
}

TextureLibrary::TextureLibrary() {
  // Shared by the sprite-like pictures: clamped edges and no mipmaps. Entries given {} take the
  // TextureOptions defaults instead, which repeat and have mipmaps.
  const TextureOptions ui{TextureWrap::Clamp, TextureFilter::Linear, false};
  entries_["white"] = {[] { return textures::solid(4, colours::white); }, {}};
  entries_["checker"] = {[] { return textures::checker(64, 8, colours::white, colourFromHex(0xb0b0b0)); }, {}};
  entries_["grass"] = {[] { return textures::grass(256); }, {}};
  entries_["soil"] = {[] { return textures::soil(256, 8); }, {}};
  entries_["road"] = {[] { return textures::road(256); }, {}};
  entries_["stripes"] = {[] { return textures::stripes(64, 4, 0.5f, colours::white, colourFromHex(0x404040)); }, {}};
  entries_["softCircle"] = {[] { return textures::softCircle(64, 0.35f); }, ui};
  entries_["ring"] = {[] { return textures::ring(128, 0.2f); }, ui};
  entries_["coin"] = {[] { return textures::coin(128); }, ui};
  entries_["sparkle"] = {[] { return textures::sparkle(64); }, ui};
  entries_["gem"] = {[] { return textures::gem(64); }, ui};
  // A white disc to tint; with a radial fill, a slice of a wheel.
  entries_["disc"] = {[] { return textures::ring(256, 1.0f); }, ui};
}

void TextureLibrary::add(std::string name, std::function<Image()> make, TextureOptions options) {
  std::lock_guard lock(mutex_);
  // An entry already stored under this name is replaced, built-in ones included.
  entries_[std::move(name)] = Entry{std::move(make), options};
}

bool TextureLibrary::contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return entries_.find(name) != entries_.end();
}

bool TextureLibrary::find(std::string_view name, Entry& out) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  // Copying lets the caller run make after the lock is released, so a slow picture does not hold
  // up other lookups.
  out = it->second;
  return true;
}

std::vector<std::string> TextureLibrary::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

}  // namespace furrow
