#pragma once
// The action log: every call that changes a game, as it was made, so a fresh game replays into the same one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/play/round_choices.h"
#include "core/rules/player_action.h"

namespace Maivor::Core {

class ByteWriter;
class ByteReader;

class GameAction {
  public:
    enum class Type : std::int32_t {
        CreateAction = 0,  // used by no action
        TryActAction = 1,
        UpdateAction = 2,
        SaveMeAction = 3,
        NextRoundAction = 4,
        GenerateTableAction = 5,
    };

    virtual ~GameAction() = default;
    virtual Type ActionType() const = 0;
    virtual void WriteTo(ByteWriter& writer) const = 0;
    virtual void ReadFrom(ByteReader& reader) = 0;
    // The diagnostic text, e.g. "{ SaveMeAction }".
    virtual std::string ToString() const = 0;

    // A new action of the type with its defaults; nullptr for a code no action has.
    static std::unique_ptr<GameAction> Make(std::int32_t type);
};

class TryActAction final : public GameAction {
  public:
    PlayerAction Action = PlayerAction::Click;
    std::int32_t CardX = 0;
    std::int32_t CardY = 0;

    Type ActionType() const override { return Type::TryActAction; }
    void WriteTo(ByteWriter& writer) const override;
    void ReadFrom(ByteReader& reader) override;
    std::string ToString() const override;
};

class UpdateAction final : public GameAction {
  public:
    float DeltaTime = 0;

    Type ActionType() const override { return Type::UpdateAction; }
    void WriteTo(ByteWriter& writer) const override;
    void ReadFrom(ByteReader& reader) override;
    std::string ToString() const override;
};

class SaveMeAction final : public GameAction {
  public:
    Type ActionType() const override { return Type::SaveMeAction; }
    void WriteTo(ByteWriter&) const override {}
    void ReadFrom(ByteReader&) override {}
    std::string ToString() const override { return "{ SaveMeAction }"; }
};

class NextRoundAction final : public GameAction {
  public:
    std::int32_t RoundIndex = 0;
    std::int32_t RuleIndex = 0;
    std::int32_t DescriptionIndex = 0;
    std::int32_t RandomRoundIndex = -1;

    RoundChoices Choices() const { return {RoundIndex, RuleIndex, DescriptionIndex, RandomRoundIndex}; }
    void SetChoices(const RoundChoices& choices) {
        RoundIndex = choices.RoundIndex;
        RuleIndex = choices.RuleIndex;
        DescriptionIndex = choices.DescriptionIndex;
        RandomRoundIndex = choices.RandomRoundIndex;
    }

    Type ActionType() const override { return Type::NextRoundAction; }
    void WriteTo(ByteWriter& writer) const override;
    void ReadFrom(ByteReader& reader) override;
    std::string ToString() const override;
};

class GenerateTableAction final : public GameAction {
  public:
    std::int32_t TableSeed = -1;

    Type ActionType() const override { return Type::GenerateTableAction; }
    void WriteTo(ByteWriter& writer) const override;
    void ReadFrom(ByteReader& reader) override;
    std::string ToString() const override;
};

using GameActionList = std::vector<std::unique_ptr<GameAction>>;

// The binary form of a log: per action its type code and then its fields, each 4 bytes little-endian, with
// no header, count or terminator.
class GameActionSerializer {
  public:
    static std::vector<std::uint8_t> Serialize(const GameActionList& actions);
    // Throws std::runtime_error: "Unknown action type" for a code outside 1..5, an end-of-data error for
    // data that ends inside a record.
    static GameActionList Deserialize(const std::vector<std::uint8_t>& bytes);
};

// 32-bit little-endian fields.
class ByteWriter {
  public:
    void Int32(std::int32_t value);
    void Float32(float value);
    std::vector<std::uint8_t>& Bytes() { return _bytes; }

  private:
    std::vector<std::uint8_t> _bytes;
};

class ByteReader {
  public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : _bytes(bytes) {}
    std::int32_t Int32();
    float Float32();
    bool AtEnd() const { return _position == _bytes.size(); }

  private:
    const std::vector<std::uint8_t>& _bytes;
    std::size_t _position = 0;
};

}  // namespace Maivor::Core
