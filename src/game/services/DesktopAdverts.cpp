/*
 * Builds the local advert service from the "adverts" settings, with a default for every value that
 * is missing or isn't text. The availability is settled first, then the card's look, and both go
 * to the new service.
 */
#include "game/services/DesktopAdverts.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/scene/World.h"

namespace {

std::string textOr(const nlohmann::json& object, const char* key, const std::string& fallback) {
    if (object.is_object() && object.contains(key) && object[key].is_string()) {
        return object[key].get<std::string>();
    }
    return fallback;
}

}  // namespace

std::unique_ptr<engine::LocalAdvertService> makeDesktopAdverts(engine::World& world,
                                                               std::string& warning) {
    const nlohmann::json* settings = world.resources().settings("adverts");
    // s and look may refer to this empty object, so it must live as long as they do.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& s = settings != nullptr ? *settings : none;
    std::string availabilityText = textOr(s, "availability", "ready");
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TESSAROLL_ADVERTS"); env != nullptr && *env != '\0') {
        availabilityText = env;
    }
    engine::AdvertAvailability availability = engine::AdvertAvailability::Never;
    // A word such as "sometimes" fails here, which fills in the warning and turns adverts off. On
    // success, warning is left untouched.
    if (!engine::parseAdvertAvailability(availabilityText, availability)) {
        warning = "adverts: unknown availability \"" + availabilityText +
                  "\" (use ready, never or failing); no adverts are shown";
        availability = engine::AdvertAvailability::Never;
    }
    const nlohmann::json& look = s.is_object() && s.contains("look") ? s["look"] : none;
    engine::AdvertLook card;
    card.cardSprite = textOr(look, "cardSprite", "UI/advertCard");
    card.ballSprite = textOr(look, "ballSprite", "LevelObjects/ball");
    card.buttonSprite = textOr(look, "buttonSprite", "UI/button");
    card.dimSprite = textOr(look, "dimSprite", "UI/dim");
    card.title = textOr(look, "title", "");
    card.tagline = textOr(look, "tagline", "");
    return std::make_unique<engine::LocalAdvertService>(world, availability, std::move(card));
}
