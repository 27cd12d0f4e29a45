#pragma once
// The tags of the game's objects. Code compares an object's tag with these
// names, never with a literal; content/tags.json lists the same names for the
// content loader, which refuses any other tag.
#include <array>
#include <string_view>

#include "engine/core/Tags.h"

namespace game::tags {

using engine::tags::kMainCamera;  // the camera the player sees and hears through
using engine::tags::kPlayer;      // the player's character
using engine::tags::kUntagged;    // any object no rule of the game looks at

// People.
inline constexpr std::string_view kPPL = "PPL";  // a living person's root: shots, blasts and cars hurt it
inline constexpr std::string_view kNPC = "NPC";  // a piece of a person's ragdoll, and a dead person's root

// Vehicles.
inline constexpr std::string_view kCar = "Car";        // a vehicle's body: blasts throw it, it runs people over
inline constexpr std::string_view kWheel = "Wheel";    // a vehicle's wheel: a shot deflates its tyre
inline constexpr std::string_view kCDoor = "CDoor";    // a vehicle's door trigger: in it, the drive button shows
inline constexpr std::string_view kCarNav = "CarNav";  // a traffic waypoint: a car reaching it heads for the next

// Things the player's hands and weapons act on.
inline constexpr std::string_view kPhzx = "Phzx";  // a loose prop with a rigid body: shoved, grabbed, thrown, dunked
inline constexpr std::string_view kAct = "Act";    // the only objects whose HitReaction a shot or slap reaches

// The shops: what the player looks at decides which buy button shows.
inline constexpr std::string_view kMoney = "Money";  // cash lying about, picked up with the money button
inline constexpr std::string_view kWPN = "WPN";      // a gun on the shop's display (its GunId says which)
inline constexpr std::string_view kAmmo = "Ammo";    // the shop's ammunition box, for the gun in hand
inline constexpr std::string_view kNade = "Nade";    // the shop's grenade box
inline constexpr std::string_view kPropt = "Propt";  // a property's dealer or a garage's point: the garage button

// Places the player walks into.
inline constexpr std::string_view kHDoor = "HDoor";    // a house's door, opened with the door button
inline constexpr std::string_view kInter = "Inter";    // a building's inside: with the player in, people wake nearer
inline constexpr std::string_view kTv = "Tv";          // the television the hidden cassette is played in
inline constexpr std::string_view kSave = "Save";      // a save point: walking in saves the game
inline constexpr std::string_view kSpooky = "Spooky";  // the night figure's trigger: it jumps at the player
inline constexpr std::string_view kFinish = "Finish";  // the way marker's goal, reached on foot or driving

// Scenery a vehicle or a blast breaks.
inline constexpr std::string_view kFence = "Fence";  // a fence section's trigger
inline constexpr std::string_view kTree = "Tree";    // a tree, broken through the trigger of a child ("Hit")

/// Every tag content may use, as content/tags.json lists them ("Untagged" aside).
inline constexpr std::array kAll = {kMainCamera, kPlayer, kPPL,   kNPC,   kCar,  kWheel, kCDoor,  kCarNav,
                                    kPhzx,       kAct,    kMoney, kWPN,   kAmmo, kNade,  kPropt,
                                    kHDoor,      kInter,  kTv,    kSave,  kSpooky, kFinish,
                                    kFence,      kTree};

}  // namespace game::tags
