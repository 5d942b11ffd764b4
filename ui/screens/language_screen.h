#pragma once
// LanguageScreen ("Language"): the choice of the game's language, reached from the options. One line per
// language the tables know whose "language_name" is there and whose table is good, each showing that
// language's own name, the current one checked. A click switches the language at once: every localised
// text changes and the check mark moves. Close and the back key go back to the options.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "ui/screen_base.h"

namespace Maivor::UI {

struct Theme;
class LanguageContainer;

class LanguageScreen : public ScreenBase {
  public:
    static constexpr std::string_view NameKey = "language_name";
    static constexpr const char* CloseHandler = "LanguageScreen.Close";
    // A line's handler is this followed by a blank and the language ("LanguageScreen.SetLanguage Russian").
    static constexpr const char* SetLanguageHandler = "LanguageScreen.SetLanguage";

    // makeLine: a new line for the index-th language offered, with its click registered under the handler.
    using LineMaker = std::function<std::unique_ptr<Engine::Object>(int index, std::string handler)>;
    LanguageScreen(Engine::Object& lines, LineMaker makeLine)
        : _lines(lines), _makeLine(std::move(makeLine)) {}

    std::string_view Name() const override { return "Language"; }
    void Back() override { Close(); }

    // Whether a language is offered: it has its own name and its table is good.
    static bool Offered(const std::string& language);

    void SetLanguage(const std::string& language);
    void Close();

    const std::vector<LanguageContainer*>& Lines() const { return _langContainers; }

  protected:
    void OnEnable() override;

  private:
    void RefreshLines();

    Engine::Object& _lines;
    LineMaker _makeLine;
    std::vector<LanguageContainer*> _langContainers;
};

std::unique_ptr<Engine::Object> BuildLanguageScreen(const Theme& theme);

}  // namespace Maivor::UI
