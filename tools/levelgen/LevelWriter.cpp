/*
 * Turns a finished level into JSON text, laying out the outer structure by hand so that each grid
 * row and each object keeps its own line, and leaving the inner values to nlohmann::json.
 * writeLevel streams the sections in a fixed order and takes the changes to the template's objects
 * from overrides, which works from the plan alone. Sections with nothing to say are left out, so
 * the separators depend on what follows.
 */
#include "LevelWriter.h"

#include <cstdio>

namespace levelgen {

namespace {

const char* typeName(GameType type) {
    switch (type) {
        case GameType::Brick:
            return "Brick";
        case GameType::Switch:
            return "Switch";
        case GameType::Diamonds:
            return "Diamonds";
        case GameType::Boss:
            return "Boss";
    }
    return "Brick";
}

// For a diamond level the target is the number of hits, not of objects: two diamonds with
// diamondHits 8 give numOfDiamonds 8. A boss level gets only its type here.
nlohmann::json counterFields(const LevelPlan& plan) {
    nlohmann::json fields = {{"typeOfGame", typeName(plan.type)}};
    if (plan.type == GameType::Switch) {
        fields["numOfSwitches"] = plan.switches;
    } else if (plan.type == GameType::Diamonds) {
        fields["numOfDiamonds"] = plan.diamondHits;
    }
    return fields;
}

nlohmann::json change(const char* object, const char* component, nlohmann::json fields) {
    return {{"object", object}, {"component", component}, {"fields", std::move(fields)}};
}

// The level state's type and targets, the HUD's icon for them, the health bar's boss count.
std::vector<nlohmann::json> overrides(const LevelPlan& plan) {
    std::vector<nlohmann::json> out;
    // A brick level changes nothing, and the empty list makes writeLevel drop the "overrides" key.
    if (plan.type == GameType::Brick) {
        return out;
    }
    out.push_back(change("Counter", "Counter", counterFields(plan)));
    if (plan.type == GameType::Switch) {
        out.push_back(change("HUD/Progress/Icon", "Image", {{"sprite", "UI/hudSwitch"}}));
    } else if (plan.type == GameType::Diamonds) {
        out.push_back(change("HUD/Progress/Icon", "Image", {{"sprite", "UI/hudDiamond"}}));
    } else {
        out.push_back(change("HUD/Progress/Icon", "Image", {{"sprite", "UI/hudBoss"}}));
        if (plan.bosses.size() > 1) {
            out.push_back(change("BossCanvas/BossHealth/Fill", "HealthBar",
                                 {{"numberOfBosses", static_cast<int>(plan.bosses.size())}}));
        }
    }
    return out;
}

}  // namespace

void writeLevel(const Level& level, uint64_t seed, std::ostream& out) {
    const LevelPlan& plan = level.plan;
    // snprintf cuts the text to 159 characters plus the terminator, so a long figure name cannot
    // overrun the buffer.
    char about[160];
    std::snprintf(about, sizeof about, "Made by levelgen (seed %llu): %s, difficulty %.2f.",
                  static_cast<unsigned long long>(seed), level.figure.c_str(), plan.difficulty);
    out << "{\n";
    out << "  \"scene\": " << nlohmann::json(plan.sceneName()).dump() << ",\n";
    out << "  \"include\": [\"Level Template\", \"World " << plan.world << "\""
        << (plan.type == GameType::Boss ? ", \"Bosses\"" : "") << "],\n";
    out << "  \"comment\": " << nlohmann::json(about).dump() << ",\n";
    const auto changes = overrides(plan);
    if (!changes.empty()) {
        out << "  \"overrides\": [\n";
        for (size_t i = 0; i < changes.size(); ++i) {
            out << "    " << changes[i].dump() << (i + 1 < changes.size() ? "," : "") << "\n";
        }
        out << "  ],\n";
    }
    const int last = level.board.lowestRow();
    out << "  \"grid\": {\n    \"rows\": [\n";
    // Rows go out unescaped between the quotes, so they must hold no quote or backslash. Rows
    // after lowestRow() are not written.
    for (int r = 0; r <= last; ++r) {
        out << "      \"" << level.board.rows[r] << "\"" << (r < last ? "," : "") << "\n";
    }
    // No comma or newline yet: "objects" may follow, and JSON allows no trailing comma.
    out << "    ]\n  }";
    if (!level.pieces.empty()) {
        out << ",\n  \"objects\": [\n";
        for (size_t i = 0; i < level.pieces.size(); ++i) {
            const Piece& p = level.pieces[i];
            nlohmann::json o = {{"kind", p.kind}, {"name", p.name}, {"position", {p.x, p.y}}};
            if (!p.set.empty()) {
                o["set"] = p.set;
            }
            out << "    " << o.dump() << (i + 1 < level.pieces.size() ? "," : "") << "\n";
        }
        out << "  ]";
    }
    out << "\n}\n";
}

}  // namespace levelgen
