#pragma once
// PageCard: one page of a paged slideshow (the help, the credits) as a glass card: a character on a token
// above a heading (optional) and a text. The token and the words are spread over the card's height
// (SpreadColumn), the token growing on a tall display, so a page never shows a band of empty glass
// between its picture and its text. The text starts at the top of its box, under the heading.
#include <string>

namespace Engine {
class Object;
class Text;
}  // namespace Engine

namespace Maivor::UI {

struct Theme;

struct PageCardSizes {
    float Padding = 56;       // the card's inner margin
    float TokenSize = 320;    // the token at its smallest
    float TokenGrow = 160;    // how much larger it may grow where there is room
    float HeadingHeight = 0;  // none: no heading
    float TextHeight = 360;   // room for the longest text of the pages
};

struct PageCard {
    Engine::Object* Card = nullptr;
    Engine::Object* Token = nullptr;  // a CharacterToken: SetTokenCharacter shows a character on it
    Engine::Text* Heading = nullptr;  // null without a heading
    Engine::Text* Text = nullptr;
};

// Adds the card to `page`, filling it less the theme's side margins and a gap at the bottom. Keys are
// localisation keys; empty leaves the text to the caller.
PageCard AddPageCard(const Theme& theme, Engine::Object& page, const PageCardSizes& sizes,
                     std::string headingKey = {}, std::string textKey = {});

}  // namespace Maivor::UI
