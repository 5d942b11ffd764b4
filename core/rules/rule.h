#pragma once
// The instruction of one round: the act it asks for, the cards it names (a tree of conditions), its
// wording. The game plays per-game copies (Instantiate); each Rule object owns its whole condition tree.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rules/asset.h"
#include "core/rules/card.h"
#include "core/rules/conditions/composite_conditions.h"
#include "core/rules/player_action.h"

namespace Maivor::Core {

struct Description {
    std::string DescriptionKey;
    std::string LoseKey;
    std::vector<SoundClipRef> ClickSounds;
};

// One planted card takes one icon, colour and number from these lists.
struct SingleCardSet {
    std::vector<const CardIcon*> Icons;
    std::vector<const CardColor*> Colors;
    std::vector<int> Numbers;
};

struct ConditionFilterPair {
    const Conditions::Condition* Condition = nullptr;
    const Conditions::CardFilter* Filter = nullptr;
};

class Rule : public Asset {
  public:
    PlayerAction Action = PlayerAction::Click;
    std::string DepartmentNoticeKey;
    bool SingleCard = false;
    std::vector<SingleCardSet> SingleCardSets;
    const CardIcon* PreLevelIcon = nullptr;
    std::vector<const CardColor*> AnimationColors;
    std::vector<Description> Descriptions;
    std::vector<ConditionFilterPair> SpecialConditions;

    Rule() = default;
    // A copy of the configuration and of the chosen wording, with its own condition tree and fresh text
    // state. The wording's verb decides which replacements follow a removal, so a copy acts as the rule does.
    Rule(const Rule& other);
    Rule& operator=(const Rule&) = delete;

    // Builds the root from the special pairs: an unnamed And of one deep copy of each pair's condition,
    // the copy's filter set to the pair's. Run once the configured fields are in place.
    void BuildCondition();
    Conditions::AndCondition& Condition() { return *_condition; }
    const Conditions::AndCondition& Condition() const { return *_condition; }

    // A copy of this rule with the description index chosen (-1: drawn from the global generator); the
    // index chosen, for the action log, is the copy's DescriptionIndex().
    std::unique_ptr<Rule> Instantiate(int descriptionIndex) const;
    // Chooses the wording by index; -1 draws it from the global generator.
    void SetDescriptionIndex(int index);
    int DescriptionIndex() const { return _descriptionIndex; }

    bool FakeRule() const { return SpecialConditions.empty(); }
    bool IsSatisfying(const Card* card) const;

    const std::string& DescriptionTextKey() const;
    const std::string& LoseTextKey() const;
    std::string DescriptionText() const;
    std::string LoseText() const;
    std::string ClickActionName() const { return std::string(ClickVerb()); }
    std::string LoseActionName() const { return std::string(VerbOf(LoseTextKey())); }
    // The click verb as a view into the description key (no copy: removals read it on every act).
    std::string_view ClickVerb() const { return VerbOf(DescriptionTextKey()); }
    const std::vector<SoundClipRef>& ClickSounds() const;
    // The verb of a key: its part after the last underscore.
    static std::string GetLoseActionName(const std::string& key) { return std::string(VerbOf(key)); }
    static std::string_view VerbOf(std::string_view key);

    std::string ToString() const { return DescriptionText(); }

  private:
    void InitText() const;

    std::unique_ptr<Conditions::AndCondition> _condition = std::make_unique<Conditions::AndCondition>();
    int _descriptionIndex = 0;
    mutable bool _textReady = false;
    mutable std::string _descriptionTextKey;
    mutable std::string _loseTextKey;
    mutable std::vector<SoundClipRef> _clickSounds;
};

// Rules are equal when they are the same object or share an asset name; copies of one asset are equal.
bool operator==(const Rule& a, const Rule& b);
// The same for references that may be absent: two absent rules are equal.
bool RuleEquals(const Rule* a, const Rule* b);

struct RuleHash {
    std::size_t operator()(const Rule& rule) const { return std::hash<std::string>{}(rule.Name); }
};

}  // namespace Maivor::Core
