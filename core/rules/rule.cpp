/*
 * Builds a rule's condition tree, tests cards against it and resolves its wording. A game copy is
 * made by Instantiate, which clones the conditions and then fixes the description index. The text
 * getters all go through InitText, which fills the cached keys and sounds once, so the index has
 * to be chosen before the first of them is called.
 */
#include "core/rules/rule.h"

#include <stdexcept>

#include "engine/runtime/random.h"
#include "framework/localization/localization.h"

namespace Maivor::Core {

Rule::Rule(const Rule& other)
    : Asset(other),
      Action(other.Action),
      DepartmentNoticeKey(other.DepartmentNoticeKey),
      SingleCard(other.SingleCard),
      SingleCardSets(other.SingleCardSets),
      PreLevelIcon(other.PreLevelIcon),
      AnimationColors(other.AnimationColors),
      Descriptions(other.Descriptions),
      SpecialConditions(other.SpecialConditions),
      _descriptionIndex(other._descriptionIndex) {
    // The pairs copied above still point at the shared configured conditions; this gives the copy
    // its own clones, so state set through Init stays apart from other copies.
    BuildCondition();
}

void Rule::BuildCondition() {
    _condition = std::make_unique<Conditions::AndCondition>();
    for (const auto& pair : SpecialConditions) {
        if (!pair.Condition) continue;
        _condition->Adopt(pair.Condition->Clone()).Filter = pair.Filter;
    }
}

std::unique_ptr<Rule> Rule::Instantiate(int descriptionIndex) const {
    auto copy = std::make_unique<Rule>(*this);
    copy->SetDescriptionIndex(descriptionIndex);
    return copy;
}

void Rule::SetDescriptionIndex(int index) {
    if (index == -1) index = Engine::Random::Range(0, static_cast<int>(Descriptions.size()));
    _descriptionIndex = index;
}

bool Rule::IsSatisfying(const Card* card) const {
    // A rule without special conditions matches no card, whatever its empty And would answer.
    if (!card || FakeRule()) return false;
    return _condition->IsSatisfying(*card, *card);
}

void Rule::InitText() const {
    if (_textReady) return;
    // With no descriptions the index is not checked, and the key is made up below.
    if (!Descriptions.empty()) {
        if (_descriptionIndex < 0 || static_cast<std::size_t>(_descriptionIndex) >= Descriptions.size())
            throw std::out_of_range("description index " + std::to_string(_descriptionIndex) + " of rule " +
                                    Name);
        const Description& description = Descriptions[static_cast<std::size_t>(_descriptionIndex)];
        _descriptionTextKey = description.DescriptionKey;
        _loseTextKey = description.LoseKey;
        _clickSounds = description.ClickSounds;
    }
    // Without a configured key, the act and conditions serve as text: Click with conditions
    // printing A and B gives "(Click, A B)".
    if (_descriptionTextKey.empty()) {
        _descriptionTextKey = std::string("(").append(Core::ToString(Action)).append(",");
        for (const auto& pair : SpecialConditions)
            _descriptionTextKey.append(" ").append(pair.Condition ? pair.Condition->ToString()
                                                                  : std::string());
        _descriptionTextKey += ")";
    }
    // Must follow the fallback above, so that the lose key is filled even when both keys were
    // empty.
    if (_loseTextKey.empty()) _loseTextKey = _descriptionTextKey;
    _textReady = true;
}

const std::string& Rule::DescriptionTextKey() const {
    InitText();
    return _descriptionTextKey;
}

const std::string& Rule::LoseTextKey() const {
    InitText();
    return _loseTextKey;
}

const std::vector<SoundClipRef>& Rule::ClickSounds() const {
    InitText();
    return _clickSounds;
}

std::string Rule::DescriptionText() const {
    return Denovra::Localization::Localization::Get(DescriptionTextKey());
}

std::string Rule::LoseText() const {
    return Denovra::Localization::Localization::Get(LoseTextKey());
}

std::string_view Rule::VerbOf(std::string_view key) {
    // "rule_take" gives "take", and a key without an underscore is returned whole. The result is a
    // view into the argument, which must outlive it.
    const auto at = key.rfind('_');
    return at == std::string_view::npos ? key : key.substr(at + 1);
}

bool operator==(const Rule& a, const Rule& b) {
    return &a == &b || a.Name == b.Name;
}

bool RuleEquals(const Rule* a, const Rule* b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

}  // namespace Maivor::Core
