#pragma once
// Cell: one position of the round's table on the game screen. It shows the card there (the character's
// picture in the card's colour and its number on a card face) or nothing, follows what the table does to
// it (removal with the rule's animation, replacement, a card jumping away or arriving), and passes taps on
// to its grid.
//
// Animator states: "shown" (at rest, the character breathing), "show" (the card pops in), "hide" (the
// card fades out), "jump" (the character hops: a hint).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Maivor::Core {
struct Card;
class CardIcon;
class IconActionAnimationMap;
class Rule;
class Table;
}  // namespace Maivor::Core

namespace Maivor::UI {

struct Theme;
class CellGrid;

class Cell : public Engine::Component {
  public:
    static constexpr std::string_view ShowTrigger = "show";
    static constexpr std::string_view HideTrigger = "hide";
    static constexpr std::string_view JumpTrigger = "jump";
    // Seconds a removal animation stays after the cell hid, before it is destroyed.
    static constexpr float RemovalCleanupDelay = 3;
    // The height of the number's box at the card's top-left corner, as a share of the card's side.
    static constexpr float NumberHeight = 0.34f;

    struct Parts {
        Engine::Text* NumberLabel = nullptr;
        Engine::Image* Icon = nullptr;
        Engine::CanvasGroup* Group = nullptr;
        Engine::Text* TapableLabel = nullptr;
        Engine::Animator* Animator = nullptr;
        Engine::Object* AnimationParent = nullptr;
        Engine::Object* Body = nullptr;
        // The colour's mark at the card's bottom-right corner, shown in the colour-blind mode.
        Engine::Image* Glyph = nullptr;
    };
    explicit Cell(Parts parts) : _parts(parts) {}

    void SetGrid(CellGrid* grid) { _grid = grid; }
    // Fits the number and the help mark to a cell of side `size` (the grid's layout sets the cell's area).
    void Resize(float size);
    float Side() const { return _side; }
    Engine::Text* NumberLabel() const { return _parts.NumberLabel; }
    void SetActionAnimationMap(const Core::IconActionAnimationMap* map) { _actionAnimationMap = map; }

    int X = 0;
    int Y = 0;

    const Core::Card* GetCard() const { return _card; }
    // Shown, holding a card of a table, and visible.
    bool IsActive() const;
    bool CanBeClicked(const Core::Rule* rule) const;

    void OnClick();
    void OnShow(Core::Card* card, Core::Table* table);
    // Lets go of the card and table it showed: a new table frees the old one's cards, and a cell is
    // enabled (which reads its card) before it is dealt one of the new table.
    void Forget() {
        _card = nullptr;
        _table = nullptr;
    }
    void ShowCard(Core::Card* card);
    void OnCardRemoved(int x, int y, Core::Card* card);
    void OnCardMoved(int prevX, int prevY, int newX, int newY, Core::Card* card);
    void RefreshHelp(bool enableHelp);
    // Shows or hides the colour's mark as the colour-blind mode says (also each time the cell is enabled).
    void RefreshGlyph();
    void Jump();
    void StopActionAnimation();

    // The running removal animation, if any (tests).
    bool IsPlayingRemoval() const { return _removal.IsRunning(); }
    float Opacity() const;

  protected:
    void OnEnable() override { RefreshGlyph(); }
    void OnDisable() override;

  private:
    Engine::Routine PlayClickAnimation(const Core::CardIcon* icon, const Core::Rule* rule);
    void DestroyTemporaryObjects();
    void SetIconAlpha(float alpha);

    Parts _parts;
    CellGrid* _grid = nullptr;
    const Core::IconActionAnimationMap* _actionAnimationMap = nullptr;
    Core::Card* _card = nullptr;
    Core::Table* _table = nullptr;
    std::vector<Engine::Object*> _temporaryObjects;
    Engine::RoutineHandle _removal;
    float _side = 100;
};

// A cell of side `size` (its template): card face, picture, number, help mark, colour mark, animator.
std::unique_ptr<Engine::Object> BuildCell(const Theme& theme, float size);

}  // namespace Maivor::UI
