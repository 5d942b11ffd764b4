#pragma once
// The widget gallery: one screen that shows every widget and animation of the engine's UI toolkit, with
// small routines that keep them moving (a radial fill, triggers on an animated element, a page flip every
// few seconds). `maivor --gallery` shows it; a test renders it headless.
#include <memory>
#include <string>

#include "engine/runtime/object.h"

namespace Maivor::App {

// The folder with the gallery's pictures.
std::string GalleryArtDir();

// A fresh canvas tree with the gallery on it.
std::unique_ptr<Engine::Object> BuildWidgetGallery();

}  // namespace Maivor::App
