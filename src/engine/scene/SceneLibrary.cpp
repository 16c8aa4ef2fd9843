#include "engine/scene/SceneLibrary.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/resources/JsonFile.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/SceneComposition.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// A component's field values, loaded once every object of the scene exists: those its file gives
// (read where they stand) and those set over them by its object's "set" or a scene's override.
struct SceneLibrary::PendingFields {
    Component* component;
    const json* given;  // the component's entry, "type" included
    json changed;       // null until something is set over the given fields
    const std::string* file;
    std::string path;                                 // of the object
    std::map<std::string, std::string> overriddenIn;  // field -> the file whose override set it

    void set(const std::string& key, const json& value) {
        if (changed.is_null()) {
            changed = json::object();
        }
        changed[key] = value;
    }
    // Every field in the order of its name, a value set over a given one in its place.
    template <class Visit>
    void forEachField(Visit&& visit) const {
        const auto& own = given->get_ref<const json::object_t&>();
        static const json::object_t kNone;
        const auto& over = changed.is_null() ? kNone : changed.get_ref<const json::object_t&>();
        auto a = own.begin();
        auto b = over.begin();
        while (a != own.end() || b != over.end()) {
            if (b == over.end() || (a != own.end() && a->first < b->first)) {
                if (a->first != "type") {
                    visit(a->first, a->second);
                }
                ++a;
                continue;
            }
            if (a != own.end() && a->first == b->first) {
                ++a;
            }
            visit(b->first, b->second);
            ++b;
        }
    }
    // Where a bad field is reported: built only then.
    std::string label() const { return path + " [" + component->type_->name + "]"; }
};

// What a scene's build keeps until its fields are loaded: the pending fields, and the object
// specs made on the way (from kinds and grids), which those fields point into.
struct SceneLibrary::Pending {
    std::vector<PendingFields> fields;
    std::deque<json> made;
};

namespace {
// The parts of an object's entry, found in one pass over its keys: a level start reads hundreds.
struct ObjectParts {
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* set = nullptr;
    const std::string* unknown = nullptr;  // the first key that is none of an object's

    explicit ObjectParts(const json& spec) { read(spec, true); }

    // An object made from a kind that only names and places it (no "set", components or
    // children of its own) is its kind with those keys laid over, read without a merged copy.
    static bool onlyPlaces(const json& given) {
        for (const auto& [key, value] : given.get_ref<const json::object_t&>()) {
            const std::string_view k = key;
            if (k != "kind" && k != "name" && k != "tag" && k != "layer" && k != "active" &&
                k != "position" && k != "rotation" && k != "scale") {
                return false;
            }
        }
        return true;
    }
    ObjectParts(const json& kind, const json& given) {
        read(kind, true);
        read(given, false);
    }

  private:
    void read(const json& spec, bool noteUnknown) {
        for (const auto& [key, value] : spec.get_ref<const json::object_t&>()) {
            const std::string_view k = key;
            const json** part = k == "name"         ? &name
                                : k == "tag"        ? &tag
                                : k == "layer"      ? &layer
                                : k == "active"     ? &active
                                : k == "position"   ? &position
                                : k == "rotation"   ? &rotation
                                : k == "scale"      ? &scale
                                : k == "components" ? &components
                                : k == "children"   ? &children
                                : k == "set"        ? &set
                                                    : nullptr;
            if (part != nullptr) {
                *part = &value;
            } else if (noteUnknown && k != "kind" && unknown == nullptr) {
                unknown = &key;
            }
        }
    }
};

std::string where(const std::string& file, const std::string& path) {
    return file + ": " + path;
}

// Objects of the scene being built, by path from a root ("ball3/Arrows particle").
class SceneReader : public FieldReader {
  public:
    SceneReader(World& world, const std::vector<GameObject*>& created)
        : world_(world), created_(created) {}

    GameObject* object(const std::string& path) override {
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        GameObject* root = nullptr;
        for (GameObject* o : created_) {
            if (o->transform().parent() == nullptr && o->name() == rootName) {
                root = o;
                break;
            }
        }
        if (root == nullptr) {
            root = world_.find(rootName);
        }
        while (root != nullptr && slash != std::string::npos) {
            auto next = path.find('/', slash + 1);
            std::string part = path.substr(
                slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
            root = root->transform().find(part);
            slash = next;
        }
        return root;
    }
    Resources& resources() override { return world_.resources(); }

  private:
    World& world_;
    const std::vector<GameObject*>& created_;
};
}  // namespace

SceneLibrary::SceneLibrary(World& world, bool readFiles) : world_(world) {
    if (!readFiles) {
        return;
    }
    // Scenes made at build time are listed when first needed, as if before the others, so an
    // authored file of the same name takes their place. The hand-made folders are listed from the
    // index the build wrote for them.
    const std::string index = world.resources().assetDir() + "/" + kContentIndexDir;
    unlistedGenerated_ = world.resources().assetDir() + "/scenes";
    shelves_.scan(world.resources().contentDir() + "/scenes", index + "/scenes");
    shelves_.scan(world.resources().contentDir() + "/levels", index + "/levels");
}

SceneLibrary::~SceneLibrary() = default;

void SceneLibrary::Shelves::scan(const std::string& dir, const std::string& indexDir) {
    for (auto& file : listSceneFiles(dir, indexDir)) {
        if (!file.head) {
            // Not plainly well formed: the full parse at once says what is wrong.
            try {
                add(file.path, readJsonFile(file.path));
            } catch (const JsonFileError& e) {
                keepBroken(file.path, e.what());
            }
        } else if (file.head->kind != SceneFileHead::Kind::Other) {
            auto& shelf = file.head->kind == SceneFileHead::Kind::Scene ? scenes : templates;
            listed.push_back(file.path);
            const std::string name = file.head->name;
            shelf.insert_or_assign(name,
                                   Source{std::move(file.path), nullptr, std::move(*file.head)});
        }
    }
}

void SceneLibrary::Shelves::keepOver(Shelves&& over) {
    auto take = [](std::map<std::string, Source>& from, std::map<std::string, Source>& into) {
        while (!from.empty()) {
            auto entry = from.extract(from.begin());
            into.erase(entry.key());
            into.insert(std::move(entry));
        }
    };
    take(over.scenes, scenes);
    take(over.templates, templates);
    listed.insert(listed.end(), over.listed.begin(), over.listed.end());
}

void SceneLibrary::listGenerated() const {
    if (unlistedGenerated_.empty()) {
        return;
    }
    const std::string folder = std::move(unlistedGenerated_);
    unlistedGenerated_.clear();
    // What is listed so far came after the generated scenes, so it keeps its place over theirs;
    // its entries are moved whole, so that a build holding one of them is not disturbed.
    Shelves listedBefore = std::move(shelves_);
    shelves_ = Shelves{};
    shelves_.scan(folder, "");
    shelves_.keepOver(std::move(listedBefore));
}

bool SceneLibrary::has(const std::string& scene) const {
    if (shelves_.scenes.count(scene) > 0) {
        return true;
    }
    listGenerated();
    return shelves_.scenes.count(scene) > 0;
}

namespace {
// The document of a file listed by its head; throws JsonFileError when it cannot be read or no
// longer is what it was listed as. Templates, which every level includes, are parsed once for all
// the worlds of the process while their files stay as they are.
std::shared_ptr<const json> readListed(const std::string& file, const SceneFileHead& head) {
    std::shared_ptr<const json> shared = head.kind == SceneFileHead::Kind::Template
                                             ? readJsonFileShared(file)
                                             : std::make_shared<const json>(readJsonFile(file));
    const json& doc = *shared;
    const bool scene = doc.is_object() && doc.contains("scene") && doc["scene"].is_string();
    const char* key = scene ? "scene" : "template";
    const bool same = doc.is_object() && doc.contains(key) && doc[key].is_string() &&
                      doc[key].get<std::string>() == head.name &&
                      scene == (head.kind == SceneFileHead::Kind::Scene);
    if (!same) {
        throw JsonFileError(file + ": is listed as the " +
                            (head.kind == SceneFileHead::Kind::Scene ? "scene" : "template") +
                            " \"" + head.name + "\" but no longer names it (its folder's " +
                            kSceneIndexFile + " is out of date: build again)");
    }
    return shared;
}
}  // namespace

const json& SceneLibrary::document(const Source& source) const {
    if (source.doc == nullptr) {
        try {
            source.doc = readListed(source.file, source.head);
        } catch (const JsonFileError& e) {
            Log::warn(std::string("scene: ") + e.what());
            source.doc = std::make_unique<const json>(json{{"error", e.what()}});
        }
    }
    return *source.doc;
}

void SceneLibrary::readAll() {
    listGenerated();
    // Which shelf and name each listed file stands under, if a later file did not take its name.
    std::map<std::string, std::pair<std::map<std::string, Source>*, std::string>> holders;
    for (auto* shelf : {&shelves_.scenes, &shelves_.templates}) {
        for (const auto& [name, source] : *shelf) {
            holders[source.file] = {shelf, name};
        }
    }
    std::vector<std::string> files;
    files.swap(shelves_.listed);
    for (const std::string& file : files) {
        auto holder = holders.find(file);
        Source* source = nullptr;
        if (holder != holders.end()) {
            auto it = holder->second.first->find(holder->second.second);
            source = it != holder->second.first->end() && it->second.file == file ? &it->second
                                                                                  : nullptr;
        }
        if (source != nullptr && source->doc != nullptr) {
            continue;
        }
        try {
            if (source != nullptr) {
                source->doc = readListed(file, source->head);
            } else {
                readJsonFile(file);
            }
        } catch (const JsonFileError& e) {
            // As if it had been parsed at start: known by its file's name only.
            if (source != nullptr) {
                holder->second.first->erase(holder->second.second);
            }
            shelves_.keepBroken(file, e.what());
        }
    }
}

void SceneLibrary::addText(const std::string& file, const std::string& text) {
    try {
        shelves_.add(file, parseLimitedJson(text));
    } catch (const JsonFileError& e) {
        shelves_.keepBroken(file, file + ": " + e.what());
    }
}

void SceneLibrary::Shelves::keepBroken(const std::string& file, const std::string& error) {
    // Kept as a scene with a broken document, so loading it reports the problem.
    Log::warn("scene: " + error);
    scenes[fs::path(file).stem().string()] = {
        file, std::make_unique<const json>(json{{"error", error}}), {}};
}

void SceneLibrary::Shelves::add(const std::string& file, json doc) {
    if (!doc.is_object()) {
        return;
    }
    if (doc.contains("scene") && doc["scene"].is_string()) {
        const std::string name = doc["scene"].get<std::string>();
        scenes[name] = {file, std::make_unique<const json>(std::move(doc)), {}};
    } else if (doc.contains("template") && doc["template"].is_string()) {
        const std::string name = doc["template"].get<std::string>();
        templates[name] = {file, std::make_unique<const json>(std::move(doc)), {}};
    }
}

std::vector<std::string> SceneLibrary::sceneNames() const {
    listGenerated();
    std::vector<std::string> out;
    for (const auto& [name, source] : shelves_.scenes) {
        out.push_back(name);
    }
    return out;
}

const std::string& SceneLibrary::fileOf(const std::string& name) const {
    static const std::string none;
    auto it = shelves_.scenes.find(name);
    if (it != shelves_.scenes.end()) {
        return it->second.file;
    }
    // A generated scene of this name would stand before a template of it.
    listGenerated();
    it = shelves_.scenes.find(name);
    if (it != shelves_.scenes.end()) {
        return it->second.file;
    }
    auto t = shelves_.templates.find(name);
    return t != shelves_.templates.end() ? t->second.file : none;
}

void SceneLibrary::collect(const std::string& name, std::vector<const Source*>& out,
                           std::vector<std::string>& chain) const {
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        throw SceneError("scene: \"" + name + "\" includes itself");
    }
    auto& shelf = chain.empty() ? shelves_.scenes : shelves_.templates;
    if (shelf.count(name) == 0) {
        listGenerated();
    }
    auto it = shelf.find(name);
    const Source* source = it == shelf.end() ? nullptr : &it->second;
    if (source == nullptr) {
        throw SceneError("scene: no " + std::string(chain.empty() ? "scene" : "template") +
                         " named \"" + name + "\"" +
                         (chain.empty() ? "" : " (included by \"" + chain.back() + "\")"));
    }
    const json& doc = document(*source);
    if (doc.contains("error")) {
        throw SceneError(doc["error"].get<std::string>());
    }
    chain.push_back(name);
    if (doc.contains("include")) {
        for (const auto& inc : doc["include"]) {
            if (!inc.is_string()) {
                throw SceneError(source->file + ": include: expected template names, found " +
                                 inc.dump());
            }
            collect(inc.get<std::string>(), out, chain);
        }
    }
    chain.pop_back();
    out.push_back(source);
}

GameObject& SceneLibrary::createFromSpec(World& world, const json& given, const json& kinds,
                                         GameObject* parent, const std::string& file,
                                         const std::string& parentPath, Pending& pending,
                                         std::vector<GameObject*>& created) const {
    if (!given.is_object()) {
        throw SceneError(where(file, parentPath.empty() ? "objects" : parentPath) +
                         ": an object is written as {...}, not as " + given.dump());
    }
    // Only an object that changes its kind needs a copy; the others are read where they stand.
    const json* kindOnly = nullptr;
    const json* merged = nullptr;
    if (given.contains("kind")) {
        const std::string kind = given["kind"].is_string() ? given["kind"].get<std::string>() : "";
        if (!kinds.contains(kind)) {
            const std::string own = given.value("name", std::string(GameObject::kDefaultName));
            throw SceneError(where(file, parentPath.empty() ? own : parentPath + "/" + own) +
                             ": kind \"" + kind + "\" is not defined in \"kinds\"");
        }
        if (ObjectParts::onlyPlaces(given)) {
            kindOnly = &kinds[kind];
        } else {
            merged = &pending.made.emplace_back(mergeSpec(kinds[kind], given));
        }
    }
    const ObjectParts parts = kindOnly != nullptr
                                  ? ObjectParts(*kindOnly, given)
                                  : ObjectParts(merged != nullptr ? *merged : given);
    if (parts.name != nullptr && !parts.name->is_string()) {
        throw SceneError(where(file, parentPath) + ": a name is a text, not " + parts.name->dump());
    }
    std::string name = parts.name != nullptr ? parts.name->get<std::string>()
                                             : std::string(GameObject::kDefaultName);
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (parts.unknown != nullptr) {
        throw SceneError(where(file, path) + ": unknown key \"" + *parts.unknown + "\"");
    }
    GameObject& o = world.createObject(name, parent);
    created.push_back(&o);
    try {
        if (parts.tag != nullptr) {
            o.setTag(parts.tag->get<std::string>());
        }
        if (parts.layer != nullptr) {
            const json& layer = *parts.layer;
            int n = -1;
            if (layer.is_string()) {
                n = world.physics().layerByName(layer.get<std::string>());
            } else if (layer.is_number_integer() && layer >= 0 && layer < PhysicsWorld::kLayers) {
                n = layer.get<int>();
            }
            if (n < 0 || n >= PhysicsWorld::kLayers) {
                throw SceneError(where(file, path) + ": layer " + layer.dump() +
                                 " is not a layer of the build");
            }
            o.layer_ = n;
        }
        if (parts.active != nullptr) {
            o.setActiveWithoutHooks(parts.active->get<bool>());
        }
        SceneReader reader(world, created);
        if (parts.position != nullptr) {
            Vec3 p;
            const json& v = *parts.position;
            if (v.is_array() && v.size() == 2) {
                p = {fields::number(v[0]), fields::number(v[1]), 0.0f};
            } else {
                fields::read(v, p, reader);
            }
            o.transform().setLocalPosition(p);
        }
        if (parts.rotation != nullptr) {
            const json& v = *parts.rotation;
            Quat q;
            if (v.is_number()) {
                q = Quat::fromEulerZ(fields::number(v));
            } else {
                fields::read(v, q, reader);
            }
            o.transform().setLocalRotation(q);
        }
        if (parts.scale != nullptr) {
            const json& v = *parts.scale;
            Vec3 s{1, 1, 1};
            if (v.is_number()) {
                const float k = fields::number(v);
                s = {k, k, k};
            } else if (v.is_array() && v.size() == 2) {
                s = {fields::number(v[0]), fields::number(v[1]), 1.0f};
            } else {
                fields::read(v, s, reader);
            }
            o.transform().setLocalScale(s);
        }
    } catch (const SceneError&) {
        throw;
    } catch (const std::exception& e) {
        throw SceneError(where(file, path) + ": " + e.what());
    }
    if (parts.components != nullptr) {
        for (const json& cspec : *parts.components) {
            const auto type = cspec.is_object() ? cspec.find("type") : cspec.end();
            if (!cspec.is_object() || type == cspec.end() || !type->is_string()) {
                throw SceneError(where(file, path) + ": a component needs a \"type\"");
            }
            const std::string& typeName = type->get_ref<const std::string&>();
            const ComponentType* registered = ComponentRegistry::instance().find(typeName);
            if (registered == nullptr) {
                throw SceneError(where(file, path) + ": unknown component type \"" + typeName +
                                 "\"");
            }
            auto c = registered->create();
            c->type_ = registered;
            c->owner_ = &o;
            PendingFields& fields = pending.fields.emplace_back(
                PendingFields{c.get(), &cspec, json(), &file, path, {}});
            if (parts.set != nullptr) {
                const auto set = parts.set->find(typeName);
                if (set != parts.set->end()) {
                    for (auto it = set->begin(); it != set->end(); ++it) {
                        fields.set(it.key(), it.value());
                    }
                }
            }
            o.components_.push_back(std::move(c));
        }
    }
    if (parts.children != nullptr) {
        for (const json& child : *parts.children) {
            createFromSpec(world, child, kinds, &o, file, path, pending, created);
        }
    }
    return o;
}

// A template may add children to an object that another file of the scene made, so that a block
// of controls of its own sits inside that file's panel.
void SceneLibrary::attachChildren(World& target, const Source& source, const json& kinds,
                                  Pending& pending, std::vector<GameObject*>& created) const {
    if (!source.doc->contains("attach")) {
        return;
    }
    for (const json& block : (*source.doc)["attach"]) {
        std::string parentPath = block.is_object() ? block.value("parent", "") : "";
        SceneReader reader(target, created);
        GameObject* parent = parentPath.empty() ? nullptr : reader.object(parentPath);
        if (parent == nullptr) {
            throw SceneError(source.file + ": attach: no object \"" + parentPath + "\"");
        }
        // Read where they stand: the fields of their components point into them.
        const auto objects = block.is_object() ? block.find("objects") : block.end();
        if (objects == block.end()) {
            continue;
        }
        for (const json& spec : *objects) {
            createFromSpec(target, spec, kinds, parent, source.file, parentPath, pending, created);
        }
    }
}

void SceneLibrary::build(World& target, const std::string& scene, std::vector<GameObject*>& created,
                         std::vector<GameObject*>& roots) const {
    try {
        buildUnchecked(target, scene, created, roots);
    } catch (const SceneError&) {
        throw;
    } catch (const std::exception& e) {
        // A value of the wrong JSON type deep in a file is bad content like any other.
        throw SceneError("scene \"" + scene + "\": " + e.what());
    }
}

void SceneLibrary::buildUnchecked(World& target, const std::string& scene,
                                  std::vector<GameObject*>& created,
                                  std::vector<GameObject*>& roots) const {
    std::vector<const Source*> sources;
    std::vector<std::string> chain;
    collect(scene, sources, chain);
    Pending pending;
    SceneParts parts;
    for (const Source* source : sources) {
        parts.add(*source->doc, source->file);
        if (source->doc->contains("objects")) {
            for (const json& spec : (*source->doc)["objects"]) {
                roots.push_back(&createFromSpec(target, spec, parts.kinds(), nullptr, source->file,
                                                "", pending, created));
            }
        }
        for (json& spec : parts.gridObjects(*source->doc, source->file)) {
            const json& kept = pending.made.emplace_back(std::move(spec));
            roots.push_back(&createFromSpec(target, kept, parts.kinds(), nullptr, source->file, "",
                                            pending, created));
        }
    }
    // After every file's own objects, so that a template may fill a panel of a file that includes
    // it.
    for (const Source* source : sources) {
        static const json kNoKinds = json::object();
        const auto kinds = source->doc->find("kinds");
        attachChildren(target, *source, kinds != source->doc->end() ? *kinds : kNoKinds, pending,
                       created);
    }
    SceneReader reader(target, created);
    // Scene files may set fields on objects their templates made.
    for (const Source* source : sources) {
        if (!source->doc->contains("overrides")) {
            continue;
        }
        for (const json& ov : (*source->doc)["overrides"]) {
            std::string objectPath = ov.value("object", "");
            std::string typeName = ov.value("component", "");
            GameObject* object = reader.object(objectPath);
            if (object == nullptr) {
                throw SceneError(source->file + ": overrides: no object \"" + objectPath + "\"");
            }
            auto p = std::find_if(pending.fields.begin(), pending.fields.end(),
                                  [&](const PendingFields& f) {
                                      return &f.component->gameObject() == object &&
                                             f.component->type_->name == typeName;
                                  });
            if (p == pending.fields.end()) {
                throw SceneError(source->file + ": overrides: \"" + objectPath + "\" has no " +
                                 typeName);
            }
            static const json kNoFields = json::object();
            const json& values = ov.contains("fields") ? ov["fields"] : kNoFields;
            for (auto it = values.begin(); it != values.end(); ++it) {
                p->set(it.key(), it.value());
                p->overriddenIn[it.key()] = source->file;
            }
        }
    }
    for (const PendingFields& p : pending.fields) {
        p.forEachField([&](const std::string& key, const json& value) {
            // A field that a scene's override set is that scene file's fault.
            auto at = [&] {
                auto by = p.overriddenIn.find(key);
                return by == p.overriddenIn.end() ? where(*p.file, p.label())
                                                  : by->second + ": overrides: " + p.label();
            };
            const FieldInfo* field = p.component->type_->field(key);
            if (field == nullptr) {
                throw SceneError(at() + ": unknown field \"" + key + "\"");
            }
            try {
                field->load(*p.component, value, reader);
            } catch (const std::exception& e) {
                throw SceneError(at() + ": field \"" + key + "\": " + e.what());
            }
        });
    }
}

void SceneLibrary::instantiateScene(const std::string& scene) {
    std::vector<GameObject*> created;
    std::vector<GameObject*> roots;
    try {
        build(world_, scene, created, roots);
    } catch (const std::exception& e) {
        // Nothing of a scene that failed to build stays behind.
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            (*it)->components_.clear();
        }
        // Every object made so far, not only finished roots: a failure inside a child leaves its
        // parent unlisted.
        std::vector<Ref<GameObject>> refs;
        for (GameObject* o : created) {
            refs.push_back(o->ref());
        }
        for (auto& r : refs) {
            if (GameObject* o = r.get()) {
                world_.removeImmediately(*o);
            }
        }
        if (dynamic_cast<const SceneError*>(&e) != nullptr) {
            throw;
        }
        throw SceneError("scene \"" + scene + "\": " + e.what());
    }
    for (GameObject* o : created) {
        for (auto& c : o->components_) {
            world_.componentAttached(*c);
        }
    }
    for (GameObject* root : roots) {
        world_.awakeTree(*root);
    }
}

void SceneLibrary::validate(const std::string& scene,
                            const std::function<void(World& built)>& inspect) const {
    WorldConfig config;
    config.contentDir = world_.resources().contentDir();
    config.assetDir = world_.resources().assetDir();
    // The scenes come from this library; the scratch world only holds the objects.
    config.readScenes = false;
    World scratch(config);
    std::vector<GameObject*> created;
    std::vector<GameObject*> roots;
    // No creation hook runs in the scratch world, so validating touches no store or service.
    build(scratch, scene, created, roots);
    auto dropComponents = [&created] {
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            (*it)->components_.clear();
        }
    };
    if (inspect) {
        try {
            inspect(scratch);
        } catch (...) {
            dropComponents();
            throw;
        }
    }
    dropComponents();
}

}  // namespace engine
