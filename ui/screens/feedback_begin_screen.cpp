/*
 * Lets the player tick one issue from a list and carries the choice on to the next feedback
 * screen. The builder lays out the window and passes the screen a factory for lines; the lines
 * themselves are made at the first OnEnable. From then on _issueItems runs parallel to IssueKeys,
 * and NextClick uses that to turn a ticked line into its key.
 */
#include "ui/screens/feedback_begin_screen.h"

#include <algorithm>

#include "engine/runtime/object.h"
#include "engine/sdl/rect_transform.h"
#include "engine/sdl/text.h"
#include "framework/localization/localization.h"
#include "ui/common/sound_controller.h"
#include "ui/kit/kit.h"
#include "ui/screen_manager.h"
#include "ui/widgets/feedback_issue_item.h"

namespace Maivor::UI {

namespace {

// Layout: the title and the hint at the top of the safe area, the list of issues in the middle, next at
// the bottom.
constexpr float TitleTop = 150;
constexpr float TitleHeight = 130;
constexpr float HintTop = 290;
constexpr float HintHeight = 100;
constexpr float LineHeight = 112;
constexpr float LineGap = 14;
constexpr float ListOffset = 40;
constexpr float NextBottom = 150;

// One gap fewer than there are lines: four issues would give 4 * 112 + 3 * 14 = 490.
constexpr float ListHeight = FeedbackBeginScreen::IssueKeys.size() * LineHeight +
                             (FeedbackBeginScreen::IssueKeys.size() - 1) * LineGap;

// Lines are 126 apart, the height plus one gap, so index 2 starts 252 below the top of the list.
Place LinePlace(std::size_t index) {
    return Place::TopRow(static_cast<float>(index) * (LineHeight + LineGap), LineHeight);
}

}  // namespace

void FeedbackBeginScreen::OnEnable() {
    // The lines are made once, in the language of that moment.
    if (_issueItems.empty()) {
        for (std::size_t i = 0; i < IssueKeys.size(); ++i) {
            Engine::Object& line = _makeItem.Instantiate(_issueList);
            LinePlace(i).ApplyTo(Engine::RectTransform::Of(line));
            auto* item = line.GetComponent<FeedbackIssueItem>();
            item->SetText(Denovra::Localization::Localization::Get(IssueKeys[i]));
            item->SetKey(IssueKeys[i]);
            line.SetActive(true);
            // Added in the order of IssueKeys; NextClick relies on equal positions in both.
            _issueItems.push_back(item);
        }
        _issueItemTemplate.SetActive(false);
    }
    // Runs at each showing, so a tick from an earlier visit does not remain.
    for (FeedbackIssueItem* item : _issueItems) item->SetChecked(false);
}

void FeedbackBeginScreen::NextClick() {
    // Takes the first ticked line from the top. With none ticked it asks for a choice and stays on
    // this screen.
    const auto checked =
        std::ranges::find_if(_issueItems, [](const FeedbackIssueItem* item) { return item->Checked(); });
    if (checked == _issueItems.end()) {
        if (TakePopupPress()) (void)ScreenManager::ShowPopup(PopupType::Ok, IssueNotSelectedKey);
        return;
    }
    // Comes before the key is stored, so a refused press changes nothing.
    if (!TakeHidingPress()) return;
    // The distance from the start of _issueItems is the index of the key.
    _issueKey = std::string(IssueKeys[static_cast<std::size_t>(checked - _issueItems.begin())]);
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::NextScreen);
    ScreenManager::ShowScreen(ScreenType::FeedbackEnd);
}

void FeedbackBeginScreen::Back() {
    if (!TakeHidingPress()) return;
    Common::SoundController::PlayMenuSound(Common::MenuSoundType::Close);
    ScreenManager::ShowPreviousScreen();
}

std::unique_ptr<Engine::Object> BuildFeedbackBeginScreen(const Theme& theme) {
    auto root = WindowRoot("Feedback Begin");
    root->AddChild(Background(theme));
    Engine::Object& safe = root->AddChild(SafeArea());
    safe.AddChild(Label(theme, TextStyle::Title, Place::TopRow(TitleTop, TitleHeight, theme.Margin),
                        "feedback_begin_title"));
    TextOf(safe.AddChild(Label(theme, TextStyle::Caption, Place::TopRow(HintTop, HintHeight, theme.Margin),
                               "feedback_begin_hint")))
        .SetWrap(true);

    // The list, in the middle of the room between the hint and next.
    Engine::Object& list = safe.AddChild(WindowRoot("Issues"));
    Place::Center(1080 - 2 * theme.Margin, ListHeight, 0, ListOffset)
        .ApplyTo(Engine::RectTransform::Of(list));
    // The factory captures the theme by reference and is called again at the first OnEnable, so
    // the theme must outlive this function and stay valid until then.
    Engine::ObjectTemplate makeItem([&theme] { return BuildFeedbackIssueItem(theme, LinePlace(0)); });
    Engine::Object& itemTemplate = makeItem.Instantiate(list);
    itemTemplate.SetName("Issue Template");
    itemTemplate.SetActive(false);

    // The factory is moved into the screen, so the template line has to be made from it before
    // this.
    auto& screen = root->AddComponent<FeedbackBeginScreen>(list, itemTemplate, std::move(makeItem));
    OnClick(safe.AddChild(Button(theme, ButtonStyle::Primary, "feedback_next",
                                 Place::Bottom(NextBottom, theme.ButtonWidth, theme.ButtonHeight))),
            std::string(FeedbackBeginScreen::NextClickName), [&screen] { screen.NextClick(); });
    return root;
}

}  // namespace Maivor::UI
