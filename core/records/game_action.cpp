/*
 * Turns game actions into bytes and back, and into diagnostic text. Serialize writes an action's
 * type code and lets the action write its own fields; Deserialize reads a code, has Make build an
 * action of that type and lets it read its fields. Records carry no length, so each WriteTo and
 * ReadFrom pair must agree on the order and number of fields, or the records after it are read
 * from the wrong place.
 */
#include "core/records/game_action.h"

#include <bit>
#include <stdexcept>

#include "framework/utility/format.h"

namespace Maivor::Core {

using Denovra::Utility::FormatComposite;

std::unique_ptr<GameAction> GameAction::Make(std::int32_t type) {
    // Any 32-bit value may be cast, because the enum has a fixed underlying type; codes without a
    // case reach the nullptr below.
    switch (static_cast<Type>(type)) {
        case Type::TryActAction:
            return std::make_unique<TryActAction>();
        case Type::UpdateAction:
            return std::make_unique<UpdateAction>();
        case Type::SaveMeAction:
            return std::make_unique<SaveMeAction>();
        case Type::NextRoundAction:
            return std::make_unique<NextRoundAction>();
        case Type::GenerateTableAction:
            return std::make_unique<GenerateTableAction>();
        case Type::CreateAction:
            break;
    }
    return nullptr;
}

void TryActAction::WriteTo(ByteWriter& writer) const {
    writer.Int32(static_cast<std::int32_t>(Action));
    writer.Int32(CardX);
    writer.Int32(CardY);
}
void TryActAction::ReadFrom(ByteReader& reader) {
    Action = static_cast<PlayerAction>(reader.Int32());
    CardX = reader.Int32();
    CardY = reader.Int32();
}
std::string TryActAction::ToString() const {
    const std::string_view name = Core::ToString(Action);
    // An action value without a name is shown as its number; ReadFrom can produce one, as it takes
    // whatever number is stored.
    const std::string action =
        name.empty() ? std::to_string(static_cast<std::int32_t>(Action)) : std::string(name);
    // Doubled braces come out as single literal ones.
    return FormatComposite("{{ TryActAction: Action = {0}, CardX = {1}, CardY = {2} }}", action, CardX,
                           CardY);
}

void UpdateAction::WriteTo(ByteWriter& writer) const {
    writer.Float32(DeltaTime);
}
void UpdateAction::ReadFrom(ByteReader& reader) {
    DeltaTime = reader.Float32();
}
std::string UpdateAction::ToString() const {
    return FormatComposite("{{ UpdateAction: DeltaTime = {0:0.000} }}", DeltaTime);
}

void NextRoundAction::WriteTo(ByteWriter& writer) const {
    writer.Int32(RoundIndex);
    writer.Int32(RuleIndex);
    writer.Int32(DescriptionIndex);
    writer.Int32(RandomRoundIndex);
}
void NextRoundAction::ReadFrom(ByteReader& reader) {
    RoundIndex = reader.Int32();
    RuleIndex = reader.Int32();
    DescriptionIndex = reader.Int32();
    RandomRoundIndex = reader.Int32();
}
std::string NextRoundAction::ToString() const {
    return FormatComposite(
        "{{ NextRoundAction: RoundIndex = {0}, RuleIndex = {1}, DescriptionIndex = {2}, RandomRoundIndex = "
        "{3} }}",
        RoundIndex, RuleIndex, DescriptionIndex, RandomRoundIndex);
}

void GenerateTableAction::WriteTo(ByteWriter& writer) const {
    writer.Int32(TableSeed);
}
void GenerateTableAction::ReadFrom(ByteReader& reader) {
    TableSeed = reader.Int32();
}
std::string GenerateTableAction::ToString() const {
    return FormatComposite("{{ GenerateTableAction: TableSeed = {0} }}", TableSeed);
}

std::vector<std::uint8_t> GameActionSerializer::Serialize(const GameActionList& actions) {
    ByteWriter writer;
    for (const auto& action : actions) {
        // A save-me takes 4 bytes, the code alone; a try-act takes 16, the code and three fields.
        writer.Int32(static_cast<std::int32_t>(action->ActionType()));
        action->WriteTo(writer);
    }
    return std::move(writer.Bytes());
}

GameActionList GameActionSerializer::Deserialize(const std::vector<std::uint8_t>& bytes) {
    ByteReader reader(bytes);
    GameActionList actions;
    // The end is tested only between records, so data cut inside one makes the reader throw.
    while (!reader.AtEnd()) {
        auto action = GameAction::Make(reader.Int32());
        // Without a length an unknown record cannot be skipped, so reading stops here.
        if (!action) throw std::runtime_error("Unknown action type");
        action->ReadFrom(reader);
        actions.push_back(std::move(action));
    }
    return actions;
}

void ByteWriter::Int32(std::int32_t value) {
    // The low byte goes first: 0x01020304 becomes 04 03 02 01.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) _bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::Float32(float value) {
    // The exact bit pattern is stored, so a replayed frame time equals the recorded one.
    Int32(std::bit_cast<std::int32_t>(value));
}

std::int32_t ByteReader::Int32() {
    // The position moves only after this check and so stays within the size; the unsigned
    // subtraction cannot wrap.
    if (_bytes.size() - _position < 4)
        throw std::runtime_error("Unable to read beyond the end of the stream.");
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(_bytes[_position++]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

float ByteReader::Float32() {
    return std::bit_cast<float>(Int32());
}

}  // namespace Maivor::Core
