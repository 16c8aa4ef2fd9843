/*
 * Builds object specs out of shared JSON parts. SceneParts::add takes in one source at a time,
 * works out its kinds with mergeSpec and lays its grid settings over those gathered so far.
 * gridObjects then turns a source's rows into one spec per filled cell. It takes origin, step and
 * legend from the gathered settings, so a source has to be added before its own settings count in
 * its grid. Later sources override earlier ones, so the order of the add calls matters.
 */
#include "engine/scene/SceneComposition.h"

#include <map>
#include <utility>

#include "engine/scene/FieldValues.h"
#include "engine/scene/SceneLibrary.h"

namespace engine {

using nlohmann::json;

// Works on a copy of the base, so neither argument changes. Inside "set" the merge stops at the
// field, whose value is replaced whole: {"A": {"x": 5}} laid over {"A": {"x": 1, "y": 2}} gives
// {"A": {"x": 5, "y": 2}}.
json mergeSpec(const json& base, const json& own) {
    json out = base;
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (it.key() == "kind") {
            continue;
        }
        if (it.key() == "set" && out.contains("set") && out["set"].is_object() &&
            it.value().is_object()) {
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                json& fields = out["set"][c.key()];
                if (!fields.is_object() || !c.value().is_object()) {
                    fields = c.value();
                    continue;
                }
                for (auto f = c.value().begin(); f != c.value().end(); ++f) {
                    fields[f.key()] = f.value();
                }
            }
            continue;
        }
        out[it.key()] = it.value();
    }
    return out;
}

void SceneParts::add(const json& doc, const std::string& file) {
    if (doc.contains("kinds")) {
        const json& kinds = doc["kinds"];
        if (!kinds.is_object()) {
            throw SceneError(file + ": kinds: expected an object of kinds by name");
        }
        // Kinds start from what was visible before this file, so "brick" can build on "brick":
        // the file's kinds are all worked out before any of them is defined.
        const json& before = kinds_;
        std::vector<std::pair<std::string, json>> defined;
        for (auto it = kinds.begin(); it != kinds.end(); ++it) {
            const json& spec = it.value();
            if (!spec.is_object()) {
                throw SceneError(file + ": kind \"" + it.key() + "\": expected an object");
            }
            if (!spec.contains("kind")) {
                defined.emplace_back(it.key(), spec);
                continue;
            }
            const std::string base =
                spec["kind"].is_string() ? spec["kind"].get<std::string>() : "";
            // A kind seen before wins over one of the same name in this file. A const json must
            // not be indexed by a missing key, hence the contains check.
            const json* from = before.contains(base) ? &before[base] : nullptr;
            // A base from this file is taken only if it starts from no kind itself, so the file's
            // kinds can come in any order and no chain or cycle has to be resolved.
            if (from == nullptr && base != it.key() && kinds.contains(base) &&
                !kinds[base].contains("kind")) {
                from = &kinds[base];
            }
            if (from == nullptr) {
                throw SceneError(file + ": kind \"" + it.key() + "\" starts from kind \"" + base +
                                 "\", which no earlier file defines");
            }
            // mergeSpec leaves out "kind" and neither possible base has one, so stored kinds are
            // already resolved.
            defined.emplace_back(it.key(), mergeSpec(*from, spec));
        }
        // Reached only when every kind of the file has been worked out, so a throw above leaves
        // kinds_ as it was.
        for (auto& [name, spec] : defined) {
            define(name, std::move(spec));
        }
    }
    if (doc.contains("grid")) {
        const json& grid = doc["grid"];
        if (!grid.is_object()) {
            throw SceneError(file + ": grid: expected an object");
        }
        // Settings from several sources add up, the legend symbol by symbol and other keys whole.
        // Rows and cells belong to the one source given to gridObjects, so they are not kept.
        for (auto it = grid.begin(); it != grid.end(); ++it) {
            if (it.key() == "legend" && it.value().is_object()) {
                for (auto l = it.value().begin(); l != it.value().end(); ++l) {
                    grid_["legend"][l.key()] = l.value();
                }
            } else if (it.key() != "rows" && it.key() != "cells") {
                grid_[it.key()] = it.value();
            }
        }
    }
}

// When redefined_ grows its elements move, but a moved json hands over its heap storage, so
// pointers to the old kind's members hold. A pointer to the kind's own entry in kinds_ would see
// the new spec instead.
void SceneParts::define(const std::string& name, json spec) {
    auto it = kinds_.find(name);
    if (it == kinds_.end()) {
        kinds_[name] = std::move(spec);
        return;
    }
    // Moved, not copied: what the old kind holds stays at its place.
    redefined_.push_back(std::move(*it));
    *it = std::move(spec);
}

namespace {

// A missing or non-numeric element gives the fallback, so an origin of [x, y] leaves z at 0.
float number(const json& v, size_t i, float fallback) {
    return v.is_array() && v.size() > i && v[i].is_number() ? fields::number(v[i]) : fallback;
}

std::string cellName(size_t row, size_t column) {
    return "r" + std::to_string(row) + " c" + std::to_string(column);
}

}  // namespace

std::vector<json> SceneParts::gridObjects(const json& doc, const std::string& file) const {
    std::vector<json> out;
    if (!doc.contains("grid") || !doc["grid"].contains("rows")) {
        return out;
    }
    const json& own = doc["grid"];
    const json& rows = own["rows"];
    const std::string at = file + ": grid";
    if (!rows.is_array()) {
        throw SceneError(at + ": rows: expected a list of texts, one per row");
    }
    for (const char* key : {"origin", "step"}) {
        if (!grid_.contains(key) || !grid_[key].is_array() || grid_[key].size() < 2) {
            throw SceneError(at + ": \"" + key +
                             "\" must be [x, y] (here or in an included template)");
        }
    }
    const json& origin = grid_["origin"];
    const json& step = grid_["step"];
    const json legend = grid_.value("legend", json::object());
    const float x0 = number(origin, 0, 0);
    const float y0 = number(origin, 1, 0);
    const float z0 = number(origin, 2, 0);
    const float dx = number(step, 0, 1);
    const float dy = number(step, 1, 1);
    // What a symbol stands for, worked out at its first cell: a board repeats a few symbols.
    struct Meaning {
        json spec;
        std::string name;
    };
    std::map<char, Meaning> meanings;
    const bool changesCells = own.contains("cells");
    std::map<std::string, size_t> filled;  // cell name -> index in out, when cells are changed
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_string()) {
            throw SceneError(at + " row " + std::to_string(r + 1) + ": expected a text");
        }
        const std::string& line = rows[r].get_ref<const std::string&>();
        // A cell is one byte of the text, so only one-byte legend symbols can match, and a skipped
        // cell still counts as a column.
        for (size_t c = 0; c < line.size(); ++c) {
            if (line[c] == '.' || line[c] == ' ') {
                continue;
            }
            auto meaning = meanings.find(line[c]);
            if (meaning == meanings.end()) {
                // Legend entries that no row uses are not checked, and an error points at the
                // first cell that needs the entry.
                const std::string symbol(1, line[c]);
                const std::string cell =
                    " row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
                if (!legend.contains(symbol)) {
                    throw SceneError(at + cell + ": \"" + symbol + "\" is not in the legend");
                }
                json spec =
                    legend[symbol].is_string() ? json{{"kind", legend[symbol]}} : legend[symbol];
                const std::string kind = spec.value("kind", std::string());
                if (!kinds_.contains(kind)) {
                    throw SceneError(at + cell + ": \"" + symbol + "\" stands for kind \"" + kind +
                                     "\", which is not defined");
                }
                std::string base = kinds_[kind].value("name", kind);
                meaning =
                    meanings.emplace(line[c], Meaning{std::move(spec), std::move(base)}).first;
            }
            json spec = meaning->second.spec;
            spec["name"] = meaning->second.name + " " + cellName(r + 1, c + 1);
            // With a positive step, later rows get a smaller y: origin [0, 10] and step [2, 1] put
            // "r2 c3" at x = 0 + 2 * 2 = 4 and y = 10 - 1 * 1 = 9.
            spec["position"] = {x0 + static_cast<float>(c) * dx, y0 - static_cast<float>(r) * dy,
                                z0};
            if (changesCells) {
                // An index rather than a pointer, as out may reallocate while it grows.
                filled[cellName(r + 1, c + 1)] = out.size();
            }
            out.push_back(std::move(spec));
        }
    }
    if (own.contains("cells")) {
        const json& cells = own["cells"];
        if (!cells.is_object()) {
            throw SceneError(at + ": cells: expected an object of changes by cell (\"r2 c3\")");
        }
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            if (filled.count(it.key()) == 0) {
                throw SceneError(at + " cell \"" + it.key() + "\": no object stands there");
            }
            if (!it.value().is_object()) {
                throw SceneError(at + " cell \"" + it.key() + "\": expected an object");
            }
            json& spec = out[filled[it.key()]];
            // mergeSpec drops the cell's "kind", so it is put back below. The merge sees only the
            // fields the legend entry sets; those of the kind are not in this spec.
            spec = mergeSpec(spec, it.value());
            if (it.value().contains("kind")) {
                spec["kind"] = it.value()["kind"];
            }
        }
    }
    return out;
}

}  // namespace engine
