/*
 * Describes a player as a read interface and one record class that stores the values; the classes
 * per network mainly add a distinct type. Id, name and picture are fixed at construction, and
 * through the interface only the friends list can change later. Each of the three may be missing,
 * so test the optional before using it, as GetUserIds does.
 */
#pragma once
// A player of a social network: id, name, picture address and friends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Denovra::SocialNetwork {

class ISocialPlayer {
  public:
    // Virtual because friends are destroyed through pointers to this interface.
    virtual ~ISocialPlayer() = default;
    virtual const std::vector<std::unique_ptr<ISocialPlayer>>& Friends() const = 0;
    // The list owns its players: removing an entry destroys that friend and leaves raw pointers to
    // it dangling.
    virtual std::vector<std::unique_ptr<ISocialPlayer>>& Friends() = 0;
    virtual const std::optional<std::string>& Name() const = 0;
    virtual const std::optional<std::string>& PictureUrl() const = 0;
    // The reference lives only as long as the player, which a Logout may destroy; copy the id to
    // keep it.
    virtual const std::optional<std::string>& SocialNetworkId() const = 0;
};

// The common record behind every network's player: made from (id, name, picture) with no friends.
class SocialPlayerRecord : public ISocialPlayer {
  public:
    SocialPlayerRecord(std::optional<std::string> socialNetworkId, std::optional<std::string> name,
                       std::optional<std::string> pictureUrl)
        : _socialNetworkId(std::move(socialNetworkId)),
          _name(std::move(name)),
          _pictureUrl(std::move(pictureUrl)) {}

    const std::vector<std::unique_ptr<ISocialPlayer>>& Friends() const override { return _friends; }
    std::vector<std::unique_ptr<ISocialPlayer>>& Friends() override { return _friends; }
    const std::optional<std::string>& Name() const override { return _name; }
    const std::optional<std::string>& PictureUrl() const override { return _pictureUrl; }
    const std::optional<std::string>& SocialNetworkId() const override { return _socialNetworkId; }

  private:
    std::vector<std::unique_ptr<ISocialPlayer>> _friends;
    std::optional<std::string> _socialNetworkId;
    std::optional<std::string> _name;
    std::optional<std::string> _pictureUrl;
};

// The using line stands in the private part, yet inherited constructors keep the access they have
// in the base, so make_unique can still call them.
class InternalPlayer final : public SocialPlayerRecord {
    using SocialPlayerRecord::SocialPlayerRecord;
};

class GooglePlayPlayer final : public SocialPlayerRecord {
    using SocialPlayerRecord::SocialPlayerRecord;
};

class GameCenterPlayer final : public SocialPlayerRecord {
    using SocialPlayerRecord::SocialPlayerRecord;
};

class VkontaktePlayer final : public SocialPlayerRecord {
    using SocialPlayerRecord::SocialPlayerRecord;
};

class FacebookPlayer final : public SocialPlayerRecord {
  public:
    using SocialPlayerRecord::SocialPlayerRecord;
    bool GameInstalled = false;
    bool Invitable = false;
    bool InviteSent() const { return false; }
    void SetInviteSent(bool) {}
};

}  // namespace Denovra::SocialNetwork
