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

nlohmann::json counterFields(const LevelPlan& plan) {
    nlohmann::json fields = {{"typeOfGame", typeName(plan.type)}};
    if (plan.type == GameType::Switch) {
        fields["numOfSwitches"] = plan.switches;
    } else if (plan.type == GameType::Diamonds) {
        fields["numOfDiamonds"] = plan.diamondHits;
    }
    return fields;
}

}  // namespace

void writeLevel(const Level& level, uint64_t seed, std::ostream& out) {
    const LevelPlan& plan = level.plan;
    char about[160];
    std::snprintf(about, sizeof about, "Made by levelgen (seed %llu): %s, difficulty %.2f.",
                  static_cast<unsigned long long>(seed), level.figure.c_str(), plan.difficulty);
    out << "{\n";
    out << "  \"scene\": " << nlohmann::json(plan.sceneName()).dump() << ",\n";
    out << "  \"include\": [\"Level Template\", \"World " << plan.world << "\"],\n";
    out << "  \"comment\": " << nlohmann::json(about).dump() << ",\n";
    if (plan.type != GameType::Brick) {
        nlohmann::json o = {
            {"object", "Counter"}, {"component", "Counter"}, {"fields", counterFields(plan)}};
        out << "  \"overrides\": [\n    " << o.dump() << "\n  ],\n";
    }
    const int last = level.board.lowestRow();
    out << "  \"grid\": {\n    \"rows\": [\n";
    for (int r = 0; r <= last; ++r) {
        out << "      \"" << level.board.rows[r] << "\"" << (r < last ? "," : "") << "\n";
    }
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
