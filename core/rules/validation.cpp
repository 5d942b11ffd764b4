/*
 * Tests the fields of one icon or one rule and collects a message for each check that fails, going
 * on to the end instead of stopping at the first. The two validators are independent and share
 * only a search for null pointers. An empty result means that none of these checks found anything.
 */
#include "core/rules/validation.h"

#include <algorithm>

namespace Maivor::Core {
namespace {
// An empty list holds no null and gives false, so callers test for emptiness separately.
template <typename T>
bool HoldsMissing(const std::vector<const T*>& list) {
    return std::find(list.begin(), list.end(), nullptr) != list.end();
}
}  // namespace

std::vector<std::string> ValidateIcon(const CardIcon& icon) {
    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view text) { warnings.push_back(std::string(text) + icon.Name); };
    if (icon.Categories.empty()) warn("Empty Categories in icon ");
    if (HoldsMissing(icon.Categories)) warn("Null category in icon ");
    if (icon.PreLevelAnimation.empty()) warn("PreLevelAnimation is not set in icon ");
    if (icon.CharacterSounds.empty()) warn("CharacterSounds is empty in ");
    // Warns once per bad entry, so the same text can appear several times for one icon.
    for (const auto& unlock : icon.ColorUnlocks)
        if (!unlock.Color) warn("Error in ColorUnlocks in icon ");
    // An empty verb list matters only when a removal must match a verb: it could then match none,
    // and the replacement would never be chosen. Random replacements do not look at verbs.
    for (const auto& replacement : icon.IconReplacements)
        if (!replacement.Replacement || (replacement.ReplaceAfterRemove && replacement.OnlySelectedVerbs &&
                                         replacement.ReplacementVerbs.empty()))
            warn("Error in IconReplacements in icon ");
    // True for an empty list as well, so an icon with no colour unlocks is also reported. Unlocks
    // at 0 and 3 rounds pass; 1 and 3 warn, because nothing is open at 0 rounds.
    if (std::all_of(icon.ColorUnlocks.begin(), icon.ColorUnlocks.end(),
                    [](const ColorUnlock& u) { return u.RoundsToUnlock != 0; }))
        warn("All colors may be locked in ");
    if (std::all_of(icon.NumberUnlocks.begin(), icon.NumberUnlocks.end(),
                    [](const NumberUnlock& u) { return u.RoundsToUnlock != 0; }))
        warn("All numbers may be locked in ");
    return warnings;
}

std::vector<std::string> ValidateRule(const Rule& rule,
                                      const std::function<bool(std::string_view)>& keyExists) {
    std::vector<std::string> warnings;
    const auto warn = [&](std::string_view text) { warnings.push_back(std::string(text) + rule.Name); };
    // The empty key is rejected first, so keyExists is asked only about keys with text.
    const auto badKey = [&](const std::string& key) { return key.empty() || !keyExists(key); };
    if (rule.Descriptions.empty()) warn("Descriptions not set for ");
    for (const auto& description : rule.Descriptions) {
        if (badKey(description.DescriptionKey)) warn("Something wrong with Description Key at rule ");
        if (badKey(description.LoseKey)) warn("Something wrong with Lose Key at rule ");
        const auto& clips = description.ClickSounds;
        // One non-empty clip is enough to pass, while a description with no clips at all is
        // reported.
        if (std::all_of(clips.begin(), clips.end(), [](const SoundClipRef& clip) { return clip.empty(); }))
            warnings.push_back("ClickSound is empty in " + rule.Name + " / " + description.DescriptionKey);
    }
    if (!rule.PreLevelIcon) warn("PreLevelIcon is not set for rule ");
    if (rule.AnimationColors.empty()) warn("AnimationColors is not set for rule ");
    if (badKey(rule.DepartmentNoticeKey)) warn("Something wrong with DepartmentNoticeKey at ");
    // Sets are required only for a single-card rule, but any that are present are checked below
    // regardless of the flag.
    if (rule.SingleCard && rule.SingleCardSets.empty())
        warn("SingleCard && SingleCardSets.Count == 0 in rule ");
    // Generation picks an icon, a colour and a number from the set it draws, and throws on an
    // empty list. Several faults in one set give one warning.
    for (const auto& set : rule.SingleCardSets)
        if (set.Colors.empty() || set.Numbers.empty() || set.Icons.empty() || HoldsMissing(set.Colors) ||
            HoldsMissing(set.Icons))
            warn("Something wrong with SingleCardSets in rule ");
    return warnings;
}

}  // namespace Maivor::Core
