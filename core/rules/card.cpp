/*
 * Builds a card's short text, leaving the name blank where colour or icon is null.
 */
#include "core/rules/card.h"

namespace Maivor::Core {

std::string Card::ToString() const {
    std::string text = "(";
    text += Color ? Color->Name : std::string();
    text += ' ';
    text += Icon ? Icon->Name : std::string();
    text += ' ';
    text += std::to_string(Number);
    text += ')';
    return text;
}

}  // namespace Maivor::Core
