#pragma once
// SaveMeScreenRule: one row of the rule list on the save-me screen, its number and text, with the look of
// a rule already asked before the current one (Prev), the current one, or one still to come (Next).
#include <array>
#include <memory>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/sdl/geometry.h"

namespace Engine {
class Image;
class Text;
struct Sprite;
}  // namespace Engine

namespace Maivor::UI {

class RoundedBox;
struct Theme;

class SaveMeScreenRule : public Engine::Component {
  public:
    enum class Type { Prev = 0, Current = 1, Next = 2 };

    struct Config {
        bool EnableHighlight = false;
        Engine::Color HighlightColor = Engine::Color::White();
        const Engine::Sprite* FrameSprite = nullptr;
        Engine::Color FrameColor = Engine::Color::White();  // the frame picture's tint
        Engine::Color NumberColor = Engine::Color::White();
        Engine::Color TextColor = Engine::Color::White();
    };

    struct Parts {
        Engine::Text* NumberText = nullptr;
        Engine::Text* DescriptionText = nullptr;
        RoundedBox* Highlight = nullptr;
        Engine::Image* Frame = nullptr;
        Config PrevConfig, CurConfig, NextConfig;
    };

    explicit SaveMeScreenRule(Parts parts) : _parts(std::move(parts)) {}

    void SetData(int number, const std::string& description, Type type);

    const Parts& GetParts() const { return _parts; }

  private:
    Parts _parts;
};

// One row, width × height, anchored at its parent's top centre (the screen stacks the rows).
std::unique_ptr<Engine::Object> BuildSaveMeScreenRule(const Theme& theme, float width, float height);

}  // namespace Maivor::UI
