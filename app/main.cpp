// maivor: the game. Until the screens exist it shows the widget gallery (also with --gallery).
#include "app/gallery.h"
#include "engine/sdl/app_loop.h"

int main(int argc, char** argv) {
    const Engine::RunOptions options = Engine::ParseRunOptions(argc, argv);
    return Engine::RunApplication(options, [](Engine::Scene& scene) { scene.Add(Maivor::App::BuildWidgetGallery()); });
}
