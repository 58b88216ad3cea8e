#include "platform/runtime/SceneLoader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {
namespace {

struct PendingComponent {
    Component* component;
    const Json* json;
};

struct PendingParent {
    SceneObject* object;
    std::string parentId;
};

} // namespace

class SceneFileReader final : public LoadContext {
public:
    SceneFileReader(World& world, const ComponentRegistry& registry, std::string fileName)
        : world_(world), registry_(registry), file_(std::move(fileName))
    {
    }

    bool Load(const Json& root);
    void Discard();

    std::string error;
    std::vector<SceneObject*> roots; // made by this load, in order

    SceneObject* FindObject(const std::string& id) override
    {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* FindComponent(const std::string& id, const ClassDescription& type) override
    {
        if (auto it = components_.find(id); it != components_.end())
            return it->second->Class().IsA(type) ? it->second : nullptr;
        if (SceneObject* object = FindObject(id)) return object->GetComponent(type);
        return nullptr;
    }
    std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) override
    {
        return world_.assets.Find(kind, name);
    }

private:
    bool Fail(const std::string& where, const std::string& what)
    {
        if (error.empty()) error = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    bool LoadSprites(const Json& list);
    bool LoadTextures(const Json& list);
    bool LoadMaterials(const Json& list);
    bool LoadClips(const Json& list);
    // Loads an asset list: each entry's name, then `readKey` for every other key and
    // `complete` for the whole entry, both giving a problem text or "".
    template <class A, class ReadKey, class Complete>
    bool LoadAssets(const Json& list, const char* section, ReadKey readKey, Complete complete);
    // The "name" of entry `index` of an asset list, or "" after reporting the fault.
    std::string AssetName(const Json& entry, const std::string& kind, size_t index);
    bool MakeObject(const Json& json, SceneObject* parent, bool isTemplate, const std::string& where);
    bool ApplyParents();
    bool LoadFields();

    World& world_;
    const ComponentRegistry& registry_;
    std::string file_;
    std::unordered_map<std::string, SceneObject*> objects_;
    std::unordered_map<std::string, Component*> components_;
    std::vector<PendingComponent> pending_;
    std::vector<PendingParent> parents_;
    std::vector<std::pair<std::string, std::string>> assets_; // kind, name: removed again on failure
};

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == ".." || part.empty()) return false;
    return true;
}

} // namespace

bool SceneFileReader::Load(const Json& root)
{
    if (!root.is_object()) return Fail("", "expected a JSON object with \"objects\", got " + DescribeJson(root));
    for (const auto& [key, value] : root.items())
        if (key != "sprites" && key != "textures" && key != "materials" && key != "clips" && key != "objects" &&
            key != "templates" && key != "name")
            return Fail("", "unknown top-level key " + Quote(key) +
                                " (expected sprites, textures, materials, clips, objects, templates, name)");
    if (root.contains("sprites") && !LoadSprites(root["sprites"])) return false;
    if (root.contains("textures") && !LoadTextures(root["textures"])) return false;
    if (root.contains("materials") && !LoadMaterials(root["materials"])) return false;
    if (root.contains("clips") && !LoadClips(root["clips"])) return false;
    for (const char* section : {"templates", "objects"}) {
        if (!root.contains(section)) continue;
        const Json& list = root[section];
        if (!list.is_array()) return Fail("", std::string("\"") + section + "\" must be an array, got " + DescribeJson(list));
        bool isTemplate = std::string(section) == "templates";
        for (size_t i = 0; i < list.size(); ++i)
            if (!MakeObject(list[i], nullptr, isTemplate, std::string(section) + "[" + std::to_string(i) + "]")) return false;
    }
    return ApplyParents() && LoadFields();
}

bool SceneFileReader::LoadSprites(const Json& list)
{
    if (!list.is_array()) return Fail("", "\"sprites\" must be an array, got " + DescribeJson(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        std::string where = "sprite " + std::to_string(i);
        if (!s.is_object()) return Fail(where, "expected an object, got " + DescribeJson(s));
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            return Fail(where, "expected a non-empty \"name\"");
        auto sprite = std::make_shared<Sprite>();
        sprite->name = s["name"].get<std::string>();
        where = "sprite " + Quote(sprite->name);
        if (world_.assets.Find(Sprite::AssetKind, sprite->name)) return Fail(where, "a sprite of this name exists already");
        for (const auto& [key, value] : s.items()) {
            std::string problem;
            if (key == "name") continue;
            if (key == "texture") {
                if (!value.is_string() || !IsSafeRelativePath(value.get<std::string>()))
                    problem = "expected a relative path inside the content folder, got " + DescribeJson(value);
                else
                    sprite->texture = value.get<std::string>();
            } else if (key == "rect") {
                problem = LoadFloats(&sprite->rect.x, 4, value, "[x, y, width, height] in texture pixels");
                if (problem.empty() && (sprite->rect.width < 0 || sprite->rect.height < 0))
                    problem = "expected a rectangle of non-negative size, got " + DescribeJson(value);
            } else if (key == "pixelsPerUnit") {
                if (!value.is_number() || value.get<float>() <= 0)
                    problem = "expected a number above 0, got " + DescribeJson(value);
                else
                    sprite->pixelsPerUnit = value.get<float>();
            } else if (key == "pivot") {
                problem = LoadFloats(&sprite->pivot.x, 2, value, "[x, y] from 0 to 1");
            } else {
                problem = "unknown key (expected texture, rect, pixelsPerUnit, pivot)";
            }
            if (!problem.empty()) return Fail(where + ", " + Quote(key), problem);
        }
        world_.assets.Add(Sprite::AssetKind, sprite->name, sprite);
        assets_.emplace_back(Sprite::AssetKind, sprite->name);
    }
    return true;
}

std::string SceneFileReader::AssetName(const Json& entry, const std::string& kind, size_t index)
{
    std::string where = kind + " " + std::to_string(index);
    if (!entry.is_object()) return Fail(where, "expected an object, got " + DescribeJson(entry)), "";
    if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty())
        return Fail(where, "expected a non-empty \"name\""), "";
    std::string name = entry["name"].get<std::string>();
    if (world_.assets.Find(kind, name)) return Fail(kind + " " + Quote(name), "a " + kind + " of this name exists already"), "";
    return name;
}

template <class A, class ReadKey, class Complete>
bool SceneFileReader::LoadAssets(const Json& list, const char* section, ReadKey readKey, Complete complete)
{
    if (!list.is_array()) return Fail("", Quote(section) + " must be an array, got " + DescribeJson(list));
    for (size_t i = 0; i < list.size(); ++i) {
        auto asset = std::make_shared<A>();
        asset->name = AssetName(list[i], A::AssetKind, i);
        if (asset->name.empty()) return false;
        std::string where = std::string(A::AssetKind) + " " + Quote(asset->name);
        for (const auto& [key, value] : list[i].items()) {
            if (key == "name") continue;
            if (std::string problem = readKey(*asset, key, value); !problem.empty())
                return Fail(where + ", " + Quote(key), problem);
        }
        if (std::string problem = complete(*asset); !problem.empty()) return Fail(where, problem);
        world_.assets.Add(A::AssetKind, asset->name, asset);
        assets_.emplace_back(A::AssetKind, asset->name);
    }
    return true;
}

namespace {
std::string ReadPath(std::string& path, const Json& value)
{
    if (!value.is_string() || !IsSafeRelativePath(value.get<std::string>()))
        return "expected a relative path inside the content folder, got " + DescribeJson(value);
    path = value.get<std::string>();
    return "";
}
} // namespace

bool SceneFileReader::LoadTextures(const Json& list)
{
    return LoadAssets<Texture>(
        list, "textures",
        [](Texture& texture, const std::string& key, const Json& value) {
            return key == "path" ? ReadPath(texture.path, value) : std::string("unknown key (expected path)");
        },
        [](const Texture& texture) { return texture.path.empty() ? "expected a \"path\"" : ""; });
}

bool SceneFileReader::LoadMaterials(const Json& list)
{
    return LoadAssets<Material>(
        list, "materials",
        [&](Material& material, const std::string& key, const Json& value) -> std::string {
            if (key != "textures") return "unknown key (expected textures)";
            if (!value.is_object()) return "expected {\"property\": \"texture name\"}, got " + DescribeJson(value);
            for (const auto& [property, textureName] : value.items()) {
                auto texture = textureName.is_string() ? world_.assets.Get<Texture>(textureName.get<std::string>()) : nullptr;
                if (!texture) return Quote(property) + ": expected the name of a texture, got " + DescribeJson(textureName);
                material.SetTexture(property, texture);
            }
            return "";
        },
        [](const Material&) { return std::string(); });
}

bool SceneFileReader::LoadClips(const Json& list)
{
    return LoadAssets<AudioClip>(
        list, "clips",
        [](AudioClip& clip, const std::string& key, const Json& value) -> std::string {
            if (key == "path") return ReadPath(clip.path, value);
            if (key != "length") return "unknown key (expected path, length)";
            // Headless runs keep time with it, so it cannot be left to decoding.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
                return "expected seconds above 0, got " + DescribeJson(value);
            clip.length = value.get<double>();
            return "";
        },
        [](const AudioClip& clip) -> std::string {
            if (clip.path.empty()) return "expected a \"path\"";
            if (clip.length <= 0) return "expected a \"length\" in seconds";
            return "";
        });
}

bool SceneFileReader::MakeObject(const Json& json, SceneObject* parent, bool isTemplate, const std::string& where)
{
    if (!json.is_object()) return Fail(where, "expected an object, got " + DescribeJson(json));
    if (!json.contains("name") || !json["name"].is_string())
        return Fail(where, "expected a \"name\" text, got " + (json.contains("name") ? DescribeJson(json["name"]) : "none"));
    SceneObject& object = isTemplate ? world_.CreateTemplate(json["name"].get<std::string>(), parent)
                                     : world_.CreateObject(json["name"].get<std::string>(), parent);
    if (!parent) roots.push_back(&object);
    std::string path = "object " + Quote(object.Path());
    for (const auto& [key, value] : json.items()) {
        std::string problem;
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "id") {
            if (!value.is_string() || value.get<std::string>().empty())
                problem = "expected a non-empty text, got " + DescribeJson(value);
            else if (objects_.count(value.get<std::string>()) || components_.count(value.get<std::string>()))
                problem = "the id " + Quote(value.get<std::string>()) + " is used twice";
            else {
                objects_[value.get<std::string>()] = &object;
                object.fileId_ = value.get<std::string>();
            }
        } else if (key == "tag") {
            if (!value.is_string()) problem = "expected a text, got " + DescribeJson(value);
            else object.SetTag(value.get<std::string>());
        } else if (key == "active") {
            if (!value.is_boolean()) problem = "expected true or false, got " + DescribeJson(value);
            // Set directly: nothing is created while loading.
            else object.activeSelf_ = value.get<bool>();
        } else if (key == "position") {
            problem = LoadFloats(&object.localPosition.x, 3, value, "[x, y, z]");
        } else if (key == "scale") {
            problem = LoadFloats(&object.localScale.x, 3, value, "[x, y, z]");
        } else if (key == "rotation") {
            if (!value.is_number()) problem = "expected degrees, got " + DescribeJson(value);
            else object.localRotation = value.get<float>();
        } else if (key == "parent") {
            if (parent) problem = "a nested object takes its parent from where it stands";
            else if (!value.is_string()) problem = "expected the id of an object, got " + DescribeJson(value);
            else parents_.push_back({&object, value.get<std::string>()});
        } else {
            problem = "unknown key (expected id, name, tag, active, position, scale, rotation, parent, components, children)";
        }
        if (!problem.empty()) return Fail(path + ", " + Quote(key), problem);
    }
    if (json.contains("components")) {
        const Json& list = json["components"];
        if (!list.is_array()) return Fail(path, "\"components\" must be an array, got " + DescribeJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            std::string cwhere = path + ", component " + std::to_string(i);
            if (!c.is_object()) return Fail(cwhere, "expected an object, got " + DescribeJson(c));
            if (!c.contains("type") || !c["type"].is_string()) return Fail(cwhere, "expected a \"type\" text");
            const std::string typeName = c["type"].get<std::string>();
            const ClassDescription* type = registry_.Find(typeName);
            if (!type) return Fail(cwhere, "unknown component type " + Quote(typeName));
            if (!type->create) return Fail(cwhere, "component type " + Quote(typeName) + " is abstract");
            Component& component = world_.AddComponentUncreated(object, *type);
            if (c.contains("id")) {
                const Json& id = c["id"];
                if (!id.is_string() || id.get<std::string>().empty())
                    return Fail(path + ", component " + typeName, "\"id\": expected a non-empty text, got " + DescribeJson(id));
                if (objects_.count(id.get<std::string>()) || components_.count(id.get<std::string>()))
                    return Fail(path + ", component " + typeName, "the id " + Quote(id.get<std::string>()) + " is used twice");
                components_[id.get<std::string>()] = &component;
            }
            pending_.push_back({&component, &c});
        }
    }
    if (json.contains("children")) {
        const Json& list = json["children"];
        if (!list.is_array()) return Fail(path, "\"children\" must be an array, got " + DescribeJson(list));
        for (size_t i = 0; i < list.size(); ++i)
            if (!MakeObject(list[i], &object, isTemplate, path + ", child " + std::to_string(i))) return false;
    }
    return true;
}

bool SceneFileReader::ApplyParents()
{
    for (const PendingParent& p : parents_) {
        std::string where = "object " + Quote(p.object->Path()) + ", \"parent\"";
        SceneObject* parent = FindObject(p.parentId);
        if (!parent) return Fail(where, "expected the id of an object, but no object has id " + Quote(p.parentId));
        if (parent->IsTemplate() != p.object->IsTemplate())
            return Fail(where, "a template and a placed object cannot be parent and child");
        for (SceneObject* a = parent; a; a = a->GetParent())
            if (a == p.object) return Fail(where, "the parent " + Quote(p.parentId) + " makes a cycle in the hierarchy");
        // Keep the authored local transform.
        std::erase(roots, p.object);
        p.object->SetParent(parent, false);
    }
    // Parents may have been applied in any order: settle the active flags once.
    for (SceneObject* root : roots) root->RefreshActiveInHierarchy(true);
    return true;
}

bool SceneFileReader::LoadFields()
{
    for (const PendingComponent& p : pending_) {
        Component& c = *p.component;
        std::string where = "object " + Quote(c.GetSceneObject().Path()) + ", component " + c.Class().shortName;
        for (const auto& [key, value] : p.json->items()) {
            if (key == "type" || key == "id") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(where + ", field \"enabled\"", "expected true or false, got " + DescribeJson(value));
                c.enabled_ = value.get<bool>();
                continue;
            }
            const FieldDescription* field = c.Class().FindField(key);
            if (!field) return Fail(where, "unknown field " + Quote(key));
            if (!field->IsSerialised()) return Fail(where + ", field " + Quote(key), "run-time state, not set in scene files");
            if (std::string problem = field->access->Load(c, value, *this); !problem.empty())
                return Fail(where + ", field " + Quote(key), problem);
        }
    }
    return true;
}

void SceneFileReader::Discard()
{
    for (SceneObject* root : roots) world_.Discard(*root);
    roots.clear();
    for (const auto& [kind, name] : assets_) world_.assets.Remove(kind, name);
}

SceneLoadResult SceneLoader::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot open the scene file", 0};
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return {path + ": cannot read the scene file", 0};
    return LoadBuffer(buffer.str(), path);
}

SceneLoadResult SceneLoader::LoadBuffer(std::string_view bytes, const std::string& fileName, bool createComponents)
{
    Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded()) {
        // Parse again with the parser's own report for the position of the fault.
        std::string why = "not valid JSON";
        try {
            [[maybe_unused]] Json again = Json::parse(bytes.begin(), bytes.end());
        } catch (const Json::parse_error& e) {
            why = e.what();
            if (auto at = why.find("parse error"); at != std::string::npos) why = why.substr(at);
        }
        return {fileName + ": " + why, 0};
    }
    size_t scene = world_.BeginScene(fileName);
    SceneFileReader loader(world_, registry_, fileName);
    if (!loader.Load(root)) {
        loader.Discard();
        return {loader.error, scene};
    }
    if (createComponents) world_.CreateSceneComponents(scene);
    return {"", scene};
}

} // namespace Platform
