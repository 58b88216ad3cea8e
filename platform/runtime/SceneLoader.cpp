/*
 * Turns the JSON text of a scene into objects and components in a World, or gives one error text
 * and takes back what it had made. SceneLoader checks the nesting on the raw bytes, parses them,
 * begins a scene and hands the parsed tree to a SceneFileReader. The reader goes in passes whose
 * order matters: asset lists, objects with still unfilled components, parent links, then component
 * fields. That way a parent or a field may name something that stands later in the file.
 * Components are created last, once every pass has succeeded.
 */
#include "platform/runtime/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/runtime/AssetSections.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {
namespace {

// A component whose fields wait until every object and id exists. The json pointer leads into the
// parsed tree, so that tree must stay alive and unchanged until LoadFields is done.
struct PendingComponent {
    Component* component;
    const Json* json;
};

// A "parent" entry kept as an id, since the object it names may not have been made yet.
struct PendingParent {
    SceneObject* object;
    std::string parentId;
};

} // namespace

// Serves one load: the maps and lists fill up as the passes run and are not reset. It passes
// itself to the asset sections and to the field loaders, which look up references and report
// faults through it.
class SceneFileReader final : public LoadContext, public AssetLoadContext {
public:
    SceneFileReader(World& world, const ComponentRegistry& registry, std::string fileName)
        : world_(world), registry_(registry), file_(std::move(fileName))
    {
    }

    bool Load(const Json& root);
    void Discard();

    std::string error;
    // Holds templates as well as placed objects. An object with a "parent" is listed too until
    // DropParentedRoots takes it out.
    std::vector<SceneObject*> roots; // made by this load, in order

    SceneObject* FindObject(const std::string& id) override
    {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    // An id may name the component itself or the object that carries it. A component's own id
    // decides at once: if its class doesn't fit the wanted type the result is null, without a try
    // at the objects.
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
    // Assets go straight into the World, so each is also noted here for Discard to remove if a
    // later step fails.
    void AddAsset(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) override
    {
        world_.assets.Add(kind, name, std::move(asset));
        assets_.emplace_back(kind, name);
    }
    // Keeps only the first fault, so a caller further up can't cover the precise one with a vaguer
    // one. It returns false so that a check can end with "return Fail(...)". With file "a.json"
    // and place "objects[0]" the text starts "a.json: objects[0]: "; an empty place leaves out the
    // middle part.
    bool Fail(const std::string& where, const std::string& what) override
    {
        if (error.empty()) error = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

private:
    // Entry `index` of `section` (a root) or of `parent`'s children, `depth` levels down.
    bool MakeObject(const Json& json, SceneObject* parent, bool isTemplate, const char* section, size_t index, int depth);
    bool ApplyParents();
    void DropParentedRoots();
    bool LoadFields();

    World& world_;
    const ComponentRegistry& registry_;
    std::string file_;
    // Objects, templates and components share one set of ids: MakeObject looks in both maps before
    // it adds to either.
    std::unordered_map<std::string, SceneObject*> objects_;
    std::unordered_map<std::string, Component*> components_;
    std::vector<PendingComponent> pending_;
    std::vector<PendingParent> parents_;
    std::vector<std::pair<std::string, std::string>> assets_; // kind, name: removed again on failure
};

using AssetFile::Quote;

// Checks all top-level keys before anything is made, so a misspelt section is an error instead of
// being silently skipped. "name" is accepted but not read here.
bool SceneFileReader::Load(const Json& root)
{
    if (!root.is_object()) return Fail("", "expected a JSON object with \"objects\", got " + DescribeJson(root));
    const auto& sections = registry_.AssetSections();
    for (const auto& item : root.items()) {
        // A plain reference: clang before 16 cannot capture a structured binding in a lambda.
        const std::string& key = item.key();
        if (key == "objects" || key == "templates" || key == "name") continue;
        if (std::any_of(sections.begin(), sections.end(), [&](const auto& s) { return s.first == key; })) continue;
        std::string expected;
        for (const auto& section : sections) expected += section.first + ", ";
        return Fail("", "unknown top-level key " + Quote(key) + " (expected " + expected + "objects, templates, name)");
    }
    // Each kind reads its own lists, in the order the kinds registered them.
    for (const auto& [section, load] : sections)
        if (root.contains(section) && !load(root[section], *this)) return false;
    // Both lists are optional. The contains test has to come first, because operator[] on a const
    // Json must not be given a missing key.
    for (const char* section : {"templates", "objects"}) {
        if (!root.contains(section)) continue;
        const Json& list = root[section];
        if (!list.is_array()) return Fail("", std::string("\"") + section + "\" must be an array, got " + DescribeJson(list));
        bool isTemplate = std::string(section) == "templates";
        for (size_t i = 0; i < list.size(); ++i)
            if (!MakeObject(list[i], nullptr, isTemplate, section, i, 1)) return false;
    }
    return ApplyParents() && LoadFields();
}

// Makes one object, then its components, then its children by recursion, so a parent exists before
// anything below it. A failure leaves the half-made objects in the World; LoadBuffer then clears
// them through Discard.
bool SceneFileReader::MakeObject(const Json& json, SceneObject* parent, bool isTemplate, const char* section,
                                 size_t index, int depth)
{
    // Built only for a message: a path per object would cost the square of the depth.
    auto entry = [&] {
        if (parent) return "object " + Quote(parent->Path()) + ", child " + std::to_string(index);
        return std::string(section) + "[" + std::to_string(index) + "]";
    };
    // The entries of a list start at depth 1, so exactly kMaxObjectDepth levels are allowed. This
    // also bounds the recursion.
    if (depth > SceneLoader::kMaxObjectDepth)
        return Fail(entry(), "objects nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
    if (!json.is_object()) return Fail(entry(), "expected an object, got " + DescribeJson(json));
    if (!json.contains("name") || !json["name"].is_string())
        return Fail(entry(), "expected a \"name\" text, got " + (json.contains("name") ? DescribeJson(json["name"]) : "none"));
    SceneObject& object = isTemplate ? world_.CreateTemplate(json["name"].get<std::string>(), parent)
                                     : world_.CreateObject(json["name"].get<std::string>(), parent);
    // Recorded before the other keys are read, so that Discard finds the object even when one of
    // those keys is faulty.
    if (!parent) roots.push_back(&object);
    auto path = [&] { return "object " + Quote(object.Path()); };
    for (const auto& [key, value] : json.items()) {
        // Each branch below leaves its complaint here and stays empty on success, so one check
        // after the chain adds the object's path and the key.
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
            // Writes three floats in a row starting at x, so x, y and z must lie next to each
            // other in the vector. The result is the complaint, empty when the value was good.
            problem = LoadFloats(&object.localPosition.x, 3, value, "[x, y, z]");
        } else if (key == "scale") {
            problem = LoadFloats(&object.localScale.x, 3, value, "[x, y, z]");
        } else if (key == "rotation") {
            if (std::optional<float> degrees = JsonFloat(value)) object.localRotation = *degrees;
            else problem = "expected degrees, got " + DescribeJson(value);
        } else if (key == "parent") {
            // Only entries directly in a list may name a parent. The id is not looked up until
            // ApplyParents.
            if (parent) problem = "a nested object takes its parent from where it stands";
            else if (!value.is_string()) problem = "expected the id of an object, got " + DescribeJson(value);
            else parents_.push_back({&object, value.get<std::string>()});
        } else {
            problem = "unknown key (expected id, name, tag, active, position, scale, rotation, parent, components, children)";
        }
        if (!problem.empty()) return Fail(path() + ", " + Quote(key), problem);
    }
    if (json.contains("components")) {
        const Json& list = json["components"];
        if (!list.is_array()) return Fail(path(), "\"components\" must be an array, got " + DescribeJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            auto cwhere = [&] { return path() + ", component " + std::to_string(i); };
            if (!c.is_object()) return Fail(cwhere(), "expected an object, got " + DescribeJson(c));
            if (!c.contains("type") || !c["type"].is_string()) return Fail(cwhere(), "expected a \"type\" text");
            const std::string& typeName = c["type"].get_ref<const std::string&>();
            const ClassDescription* type = registry_.Find(typeName);
            if (!type) return Fail(cwhere(), "unknown component type " + Quote(typeName));
            // A class without a create function can't be instantiated, so it must be refused
            // before the World is asked to add it.
            if (!type->create) return Fail(cwhere(), "component type " + Quote(typeName) + " is abstract");
            Component& component = world_.AddComponentUncreated(object, *type);
            if (c.contains("id")) {
                const Json& id = c["id"];
                if (!id.is_string() || id.get<std::string>().empty())
                    return Fail(path() + ", component " + typeName, "\"id\": expected a non-empty text, got " + DescribeJson(id));
                if (objects_.count(id.get<std::string>()) || components_.count(id.get<std::string>()))
                    return Fail(path() + ", component " + typeName, "the id " + Quote(id.get<std::string>()) + " is used twice");
                components_[id.get<std::string>()] = &component;
            }
            // The component's fields are not looked at yet: they may refer to ids further down the
            // file.
            pending_.push_back({&component, &c});
        }
    }
    if (json.contains("children")) {
        const Json& list = json["children"];
        if (!list.is_array()) return Fail(path(), "\"children\" must be an array, got " + DescribeJson(list));
        for (size_t i = 0; i < list.size(); ++i)
            if (!MakeObject(list[i], &object, isTemplate, section, i, depth + 1)) return false;
    }
    return true;
}

namespace {

// Levels of `object`'s subtree, itself included.
int Height(const SceneObject& object)
{
    int height = 0;
    std::vector<std::pair<const SceneObject*, int>> open{{&object, 1}};
    while (!open.empty()) {
        auto [o, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (size_t i = 0; i < o->ChildCount(); ++i) open.emplace_back(o->GetChild(i), level + 1);
    }
    return height;
}

} // namespace

// Links objects to the parents they named, in file order. Each link is checked against the tree as
// it stands after the earlier ones, so no cycle or overdeep tree exists at any moment.
bool SceneFileReader::ApplyParents()
{
    for (const PendingParent& p : parents_) {
        auto where = [&] { return "object " + Quote(p.object->Path()) + ", \"parent\""; };
        SceneObject* parent = FindObject(p.parentId);
        if (!parent) return Fail(where(), "expected the id of an object, but no object has id " + Quote(p.parentId));
        if (parent->IsTemplate() != p.object->IsTemplate())
            return Fail(where(), "a template and a placed object cannot be parent and child");
        // Every tree keeps within the depth limit at each step, so this walk is short.
        int parentLevel = 0;
        // Climbs from the new parent to its root, counting levels; meeting the object itself means
        // the link would close a loop. An object that names itself is caught on the first step.
        for (SceneObject* a = parent; a; a = a->GetParent(), ++parentLevel)
            if (a == p.object) return Fail(where(), "the parent " + Quote(p.parentId) + " makes a cycle in the hierarchy");
        // Levels down to the parent plus levels of the moved subtree. A parent on level 3 and an
        // object with one layer of children give 3 + 2 = 5, which must not exceed the limit.
        if (parentLevel + Height(*p.object) > SceneLoader::kMaxObjectDepth)
            return Fail(where(), "the parent " + Quote(p.parentId) + " makes objects nest deeper than " +
                                     std::to_string(SceneLoader::kMaxObjectDepth) + " levels");
        // Keep the authored local transform.
        p.object->SetParent(parent, false);
    }
    // Must come before the loop below, so that it starts from true roots only.
    DropParentedRoots();
    // Parents may have been applied in any order: settle the active flags once.
    for (SceneObject* root : roots) root->RefreshActiveInHierarchy(true);
    return true;
}

// Objects that took a "parent" are no roots any more; one pass, not one search each.
void SceneFileReader::DropParentedRoots()
{
    std::erase_if(roots, [](SceneObject* o) { return o->GetParent() != nullptr; });
}

// Runs last, when all ids are known and the paths in messages show the final hierarchy.
bool SceneFileReader::LoadFields()
{
    for (const PendingComponent& p : pending_) {
        Component& c = *p.component;
        std::string where = "object " + Quote(c.GetSceneObject().Path()) + ", component " + c.Class().shortName;
        for (const auto& [key, value] : p.json->items()) {
            if (key == "type" || key == "id") continue;
            // Handled before the field lookup because it sets the component's own flag directly,
            // not through a field description.
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(where + ", field \"enabled\"", "expected true or false, got " + DescribeJson(value));
                c.enabled_ = value.get<bool>();
                continue;
            }
            const FieldDescription* field = c.Class().FindField(key);
            if (!field) return Fail(where, "unknown field " + Quote(key));
            if (!field->IsSerialised()) return Fail(where + ", field " + Quote(key), "run-time state, not set in scene files");
            // The reader goes along as the context, so that a field holding a reference can look
            // up its target by id.
            if (std::string problem = field->access->Load(c, value, *this); !problem.empty())
                return Fail(where + ", field " + Quote(key), problem);
        }
    }
    return true;
}

// Undoes a failed load, whichever pass it stopped in.
void SceneFileReader::Discard()
{
    // The failure may have come after some parents were applied but before ApplyParents dropped
    // those objects. They now belong to another root's tree and must not be discarded separately.
    DropParentedRoots();
    // Last first: each is then at the end of the World's list.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) world_.Discard(**it);
    roots.clear();
    for (const auto& [kind, name] : assets_) world_.assets.Remove(kind, name);
}

// Reads the whole file and passes it on with the path as the name used in messages. Failures here
// return scene 0, as no scene has been begun.
SceneLoadResult SceneLoader::LoadFile(const std::string& path)
{
    std::error_code ec;
    // Opening a folder as a stream succeeds on some platforms, so it is tested first. With the
    // error code the test doesn't throw; a path that can't be examined goes on to the open below,
    // which reports it.
    if (std::filesystem::is_directory(path, ec)) return {path + ": is a folder, not a scene file", 0};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot open the scene file", 0};
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file passes this check and reaches the parser as empty text, which reports it as a
    // syntax fault.
    if (in.bad()) return {path + ": cannot read the scene file", 0};
    return LoadBuffer(buffer.str(), path);
}

namespace {

// Line and column (from 1) of byte `at`, for messages.
std::string Place(std::string_view text, size_t at)
{
    at = std::min(at, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Where nesting first goes deeper than `limit`, or npos. Brackets inside strings don't count;
// a file that is not JSON is the parser's to report.
size_t DeepNestingAt(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Takes nothing from a parse but the first fault, which every kind of JSON exception
// (syntax, numbers out of range, bad text encoding) reaches with its place.
class FaultFinder final : public nlohmann::json_sax<Json> {
public:
    std::string fault;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        std::string what = e.what();
        if (auto at = what.find("parse error"); at != std::string::npos) {
            fault = what.substr(at); // its own text names the place
        } else {
            // Other exceptions carry no place in their text. The bracketed exception name in front
            // is cut off and the place is worked out here. The position counts bytes already read,
            // so the last one read has index position - 1; zero is kept from wrapping round.
            if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
            fault = "parse error at " + Place(text, position > 0 ? position - 1 : 0) + ": " + what;
        }
        return false;
    }
    // A view of the bytes being parsed, needed to turn a position into line and column. It must be
    // set before the parse starts.
    std::string_view text;
};

} // namespace

// Faults in the text itself return before BeginScene, with scene 0 and the World untouched. Later
// faults return the number of the scene that was begun.
SceneLoadResult SceneLoader::LoadBuffer(std::string_view bytes, const std::string& fileName, bool createComponents)
{
    if (size_t at = DeepNestingAt(bytes, kMaxJsonDepth); at != std::string_view::npos)
        return {fileName + ": " + Place(bytes, at) + ": nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels", 0};
    // The last argument turns exceptions off: bad input gives a discarded value, which is tested
    // next.
    Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (root.is_discarded()) {
        // Parse again for the place and the parser's own words.
        FaultFinder finder;
        finder.text = bytes;
        // If the second pass finds no fault or leaves no text, a general message stands in, so
        // that the error is never empty.
        if (Json::sax_parse(bytes.begin(), bytes.end(), &finder) || finder.fault.empty()) finder.fault = "not valid JSON";
        return {fileName + ": " + finder.fault, 0};
    }
    size_t scene = world_.BeginScene(fileName);
    // Declared after root, whose values its pending list points to.
    SceneFileReader loader(world_, registry_, fileName);
    bool loaded = false;
    try {
        loaded = loader.Load(root);
    } catch (const Json::exception& e) {
        // A fault the checks above missed still ends as a message, never as an abort.
        loader.error = fileName + ": " + e.what();
    }
    if (!loaded) {
        // Discard leaves the error text alone, so it can still be returned below.
        loader.Discard();
        return {loader.error, scene};
    }
    // Left to the end so that components are created with their fields, parents and active flags
    // already in place. With createComponents false they stay uncreated.
    if (createComponents) world_.CreateSceneComponents(scene);
    return {"", scene};
}

} // namespace Platform
