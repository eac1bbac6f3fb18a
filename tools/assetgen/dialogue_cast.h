#pragma once
// Everyone who speaks in the campaign's conversations: each gets a portrait "Dialogue/<name>".
// Card ids among them are creatures of the catalogue who take part in a conversation.
namespace fb::assetgen {

inline constexpr const char* kDialogueCast[] = {
    "Rowan", "Maelis", "Morvëk", "Tissane", "Kaldo", "Doskä", "Hárbein",
    "RedCreature06", "RedCreature09", "RedCreature16", "RedCreature21", "RedCreature22", "RedCreature24",
    "BlueCreature05", "BlueCreature13", "BlueCreature17", "BlueCreature18", "BlueCreature22", "BlueCreature23",
    "GreenCreature01", "GreenCreature15", "GreenCreature19", "GreenCreature22", "GreenCreature23",
    "BlackCreature02", "BlackCreature05", "BlackCreature14", "BlackCreature17", "BlackCreature22", "BlackCreature23",
    "BlackCreature24", "YellowCreature24",
};

}  // namespace fb::assetgen
