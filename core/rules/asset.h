#pragma once
// Base of every configuration asset: loaded once, shared read-only, identified by address.
// The asset name is part of its identity: it appears in texts, keys and logs.
#include <string>

namespace Maivor::Core {

class Asset {
  public:
    std::string Name;

  protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    ~Asset() = default;
};

// Presentation resources are named, not loaded, by the rules engine: a sprite is a picture path relative
// to the asset folder, a sound clip and a visual template are names the presentation layer resolves.
using SpriteRef = std::string;
using SoundClipRef = std::string;
using VisualTemplateRef = std::string;

// "Name(Clone)" → "Name": copies made at run time carry the suffix in their name.
std::string WithoutClone(std::string text);
// Removes every occurrence of what from text.
std::string RemoveAll(std::string text, std::string_view what);

}  // namespace Maivor::Core
