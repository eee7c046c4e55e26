/*
 * Turns JSON object trees into live objects, for single templates and for whole scenes.
 * TemplateBuilder::build walks a node recursively into a detached tree; the first problem stops it
 * and is kept together with its path in the JSON. Field readers get a BuildContext that looks up
 * object paths, and its deferred work runs once the tree is complete. Only then is the tree
 * attached to a parent or scene, so a bad file leaves no partial result there. The layer name
 * table at the end serves the "layer" member.
 */
#include "engine/core/Template.h"

#include <array>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

Template::Template(std::shared_ptr<const json> root, std::string origin)
    : m_root(std::move(root)), m_origin(std::move(origin))
{
}

Result<Template> Template::parse(std::string_view text, std::string origin)
{
    Result<json> parsed = parseJsonText(text, origin);
    if (!parsed)
        return Error{parsed.error()};
    json root = std::move(parsed.value());
    // Only the top-level kind is checked here. Members and types are checked when the template is
    // instantiated, so parse can succeed on a tree that later fails to build.
    if (!root.is_object())
        return Error{origin + ": expected an object tree (a JSON object), found " + describeJsonType(root)};
    return fromJson(std::move(root), std::move(origin));
}

Template Template::fromJson(json root, std::string origin)
{
    return Template(std::make_shared<const json>(std::move(root)), std::move(origin));
}

const std::string& Template::name() const
{
    // Static, because the function returns a reference that must outlive the call; build uses the
    // same default name.
    static const std::string unnamed = "GameObject";
    auto it = m_root->find("name");
    return it != m_root->end() && it->is_string() ? it->get_ref<const std::string&>() : unnamed;
}

namespace {

GameObject* resolveUnder(GameObject* root, const std::string& path)
{
    if (path.empty() || path == ".")
        return root;
    Transform* t = root->transform()->find(path);
    return t ? t->gameObject() : nullptr;
}

} // namespace

// Builds detached, inactive object trees from JSON; nothing runs until the tree is attached and activated.
struct TemplateBuilder {
    BuildContext& ctx;
    std::string error;

    // `where` is the node's path for error messages and grows at each level, for example
    // objects[0].children[1].components[2] (Spinner).speed. A null return means error is set; the
    // half-built object is freed by its unique_ptr.
    std::unique_ptr<GameObject> build(const json& node, const std::string& where)
    {
        if (!node.is_object())
            return fail(where, "expected an object, found " + describeJsonType(node));
        static const std::array<std::string_view, 7> known = {"name",      "tag",        "layer",   "active",
                                                              "transform", "components", "children"};
        // Unknown members are errors, so a misspelt "componets" is reported and not silently
        // skipped.
        for (const auto& [key, value] : node.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                return fail(where, "unknown member \"" + key + "\"");

        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string())
                return fail(where + ".name", "expected a string, found " + describeJsonType(*it));
            name = it->get<std::string>();
        }
        std::unique_ptr<Transform> transform = makeTransform(node, where);
        if (!transform)
            return nullptr;
        auto object = std::unique_ptr<GameObject>(new GameObject(name, std::move(transform)));
        // Stays false for the whole build; instantiate updates it from the parent once the tree is
        // in place.
        object->m_activeInHierarchy = false;

        if (auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string())
                return fail(where + ".tag", "expected a string, found " + describeJsonType(*it));
            object->m_tag = it->get<std::string>();
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // NameToLayer gives -1 for an unknown name, and a value of the wrong kind becomes -1
            // too, so the one range check below also catches both of these.
            int layer = it->is_string() ? Layers::NameToLayer(it->get<std::string>())
                                        : (it->is_number_integer() ? it->get<int>() : -1);
            if (layer < 0 || layer > 31)
                return fail(where + ".layer", "expected a layer name or a number 0..31, found " + it->dump());
            object->m_layer = layer;
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean())
                return fail(where + ".active", "expected true or false, found " + describeJsonType(*it));
            object->m_activeSelf = it->get<bool>();
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                return fail(where + ".components", "expected an array, found " + describeJsonType(*it));
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!addComponent(*object, (*it)[i], where + ".components[" + std::to_string(i) + "]"))
                    return nullptr;
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                return fail(where + ".children", "expected an array, found " + describeJsonType(*it));
            for (std::size_t i = 0; i < it->size(); ++i) {
                auto child = build((*it)[i], where + ".children[" + std::to_string(i) + "]");
                if (!child)
                    return nullptr;
                // Raw parent pointers stay valid because moving a unique_ptr does not move the
                // object it owns. The object link and the transform link must be set as a pair.
                child->m_parent = object.get();
                child->m_transform->m_parent = object->m_transform.get();
                object->m_children.push_back(std::move(child));
            }
        }
        return object;
    }

    std::unique_ptr<Transform> makeTransform(const json& node, const std::string& where)
    {
        auto it = node.find("transform");
        if (it == node.end())
            return Component::make<Transform>();
        std::string at = where + ".transform";
        if (!it->is_object())
            return failT(at, "expected an object, found " + describeJsonType(*it));
        // Transform is the default type; a "type" member can choose a derived one, which the
        // dynamic_cast below checks.
        const TypeInfo* type = TypeRegistry::of<Transform>();
        if (auto t = it->find("type"); t != it->end()) {
            type = t->is_string() ? TypeRegistry::find(t->get<std::string>()) : nullptr;
            if (!type)
                return failT(at + ".type", "unknown transform type " + t->dump());
        }
        std::unique_ptr<Component> made = type->create ? type->create() : nullptr;
        auto* raw = dynamic_cast<Transform*>(made.get());
        if (!raw)
            return failT(at + ".type", "\"" + type->name + "\" is not a kind of Transform");
        // Ownership passes from made to transform. After a failed cast made still owns the
        // component and frees it.
        made.release();
        std::unique_ptr<Transform> transform(raw);
        if (!readFields(*transform, *type, *it, at))
            return nullptr;
        return transform;
    }

    bool addComponent(GameObject& object, const json& node, const std::string& where)
    {
        if (!node.is_object())
            return failB(where, "expected an object, found " + describeJsonType(node));
        auto t = node.find("type");
        if (t == node.end() || !t->is_string())
            return failB(where, "missing \"type\" (the component's type name)");
        const TypeInfo* type = TypeRegistry::find(t->get<std::string>());
        if (!type)
            return failB(where + ".type", "unknown component type \"" + t->get<std::string>() + "\"");
        if (!type->create)
            return failB(where + ".type", "\"" + type->name + "\" cannot be created from a template");
        std::unique_ptr<Component> component = type->create();
        // Fields are read before the component is linked to its object, so a failed read leaves
        // the object without it.
        if (!readFields(*component, *type, node, where + " (" + type->name + ")"))
            return false;
        component->m_gameObject = &object;
        // Serials are drawn in build order: an object's components in array order, then those of
        // its children.
        component->m_serial = World::get().nextSerial();
        component->m_typeInfo = type;
        object.m_components.push_back(std::move(component));
        return true;
    }

    // "type" and "enabled" are handled here for components and transforms alike; any other key
    // must name a field of the type. Fields absent from the JSON keep the value that creation gave
    // them.
    bool readFields(Component& component, const TypeInfo& type, const json& node, const std::string& where)
    {
        for (const auto& [key, value] : node.items()) {
            if (key == "type")
                continue;
            if (key == "enabled") {
                if (!value.is_boolean())
                    return failB(where + ".enabled", "expected true or false, found " + describeJsonType(value));
                // For a component this call comes before addComponent has linked it to an object.
                component.setEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* field = type.findField(key);
            if (!field)
                return failB(where + "." + key, "\"" + type.name + "\" has no field \"" + key + "\"");
            if (std::string err = field->read(component, value, ctx); !err.empty())
                return failB(where + "." + key, err);
        }
        return true;
    }

    std::nullptr_t fail(const std::string& where, const std::string& what)
    {
        // The deepest failure is recorded first and the callers just pass the null on, so the
        // message kept is the most exact one.
        if (error.empty())
            error = where + ": " + what;
        return nullptr;
    }
    std::unique_ptr<Transform> failT(const std::string& where, const std::string& what)
    {
        fail(where, what);
        return nullptr;
    }
    bool failB(const std::string& where, const std::string& what)
    {
        fail(where, what);
        return false;
    }

    static GameObject* instantiate(const Template& templ, Transform* parent, bool keepWorld);
    static std::string buildScene(const json& sceneJson, const std::string& origin, Scene& scene);

    // Links both pairs, object and transform, then gives ownership to the parent. Placement and
    // active state are left to instantiate, which handles them next.
    static void attach(std::unique_ptr<GameObject> object, Transform* parent)
    {
        GameObject* p = parent->gameObject();
        object->m_parent = p;
        object->m_transform->m_parent = parent;
        p->m_children.push_back(std::move(object));
    }
};

GameObject* TemplateBuilder::instantiate(const Template& templ, Transform* parent, bool keepWorld)
{
    registerCoreTypes(); // a template may be built before anything else touched the world
    GameObject* root = nullptr;
    // root is captured by reference because it is still null here; it is set after build, before
    // runDeferred does its work.
    BuildContext ctx([&root](const std::string& path) { return resolveUnder(root, path); });
    TemplateBuilder builder{ctx, {}};
    std::unique_ptr<GameObject> built = builder.build(templ.root(), "template \"" + templ.name() + "\"");
    root = built.get();
    if (built && builder.error.empty())
        builder.error = ctx.runDeferred();
    GROVE_CHECK_OR_RETURN(built && builder.error.empty(), nullptr, templ.origin(), ": ", builder.error);
    glm::vec3 position = root->transform()->localPosition();
    glm::quat rotation = root->transform()->localRotation();
    glm::vec3 scale = root->transform()->localScale();
    if (parent)
        TemplateBuilder::attach(std::move(built), parent);
    else
        World::get().activeScene()->adopt(std::move(built));
    if (parent && keepWorld) {
        root->transform()->setPosition(position);
        root->transform()->setRotation(rotation);
        // Dividing by the parent's world scale cancels it: scale 2 under a parent of scale 4
        // becomes local 0.5, which is 2 in the world.
        root->transform()->setLocalScale(scale / parent->lossyScale());
    } else {
        root->transform()->markDirty();
    }
    // Comes last, so the tree is linked and placed before it turns active. Without a parent, the
    // scene's root level counts as active.
    root->updateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    return root;
}

GameObject* Instantiate(const Template& templ, Transform* parent, bool keepWorld)
{
    return TemplateBuilder::instantiate(templ, parent, keepWorld);
}

std::string buildSceneObjects(const json& sceneJson, const std::string& origin, Scene& scene)
{
    return TemplateBuilder::buildScene(sceneJson, origin, scene);
}

GameObject* Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation, Transform* parent)
{
    GameObject* object = Instantiate(templ, parent, false);
    if (object) {
        // The template's own root position and rotation are replaced by world values, while its
        // scale stays as local scale. This happens after the other overload has updated the active
        // state.
        object->transform()->setPosition(position);
        object->transform()->setRotation(rotation);
    }
    return object;
}

// Nothing reaches `scene` until all trees are built and the deferred work has succeeded. Until
// then roots owns them, and an early return frees them.
std::string TemplateBuilder::buildScene(const json& sceneJson, const std::string& origin, Scene& scene)
{
    registerCoreTypes();
    if (!sceneJson.is_object())
        return origin + ": expected a scene object, found " + describeJsonType(sceneJson);
    for (const auto& [key, value] : sceneJson.items())
        if (key != "objects")
            return origin + ": unknown member \"" + key + "\"";
    auto objects = sceneJson.find("objects");
    if (objects == sceneJson.end() || !objects->is_array())
        return origin + ": missing \"objects\" (an array of object trees)";

    std::vector<std::unique_ptr<GameObject>> roots;
    // Scene paths start with a root object's name: "Main Camera", "World/itemParent".
    BuildContext ctx([&roots](const std::string& path) -> GameObject* {
        std::size_t slash = path.find('/');
        // "World/itemParent" splits at index 5 into the root "World" and the rest "itemParent";
        // without a slash, npos makes first the whole path. When two roots share a name, the
        // earlier one is used.
        std::string first = path.substr(0, slash);
        for (auto& r : roots)
            if (r->name() == first)
                return slash == std::string::npos ? r.get() : resolveUnder(r.get(), path.substr(slash + 1));
        return nullptr;
    });
    TemplateBuilder builder{ctx, {}};
    for (std::size_t i = 0; i < objects->size(); ++i) {
        auto root = builder.build((*objects)[i], "objects[" + std::to_string(i) + "]");
        if (!root)
            return origin + ": " + builder.error;
        roots.push_back(std::move(root));
    }
    if (std::string err = ctx.runDeferred(); !err.empty())
        return origin + ": " + err;
    for (auto& r : roots)
        scene.adopt(std::move(r));
    return {};
}

// --- layers --------------------------------------------------------------------------------------

namespace {

std::array<std::string, 32>& layerNames()
{
    static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name)
{
    auto& names = layerNames();
    // The emptiness test keeps an empty name from matching an unnamed slot. If two slots share a
    // name, the lower index is returned.
    for (int i = 0; i < 32; ++i)
        if (!names[std::size_t(i)].empty() && names[std::size_t(i)] == name)
            return i;
    return -1;
}

void Layers::define(int layer, std::string name)
{
    if (layer >= 0 && layer < 32)
        layerNames()[std::size_t(layer)] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names)
{
    // Each layer sets the bit at its index: "Default" is 0 and "UI" is 5, so both together give 1
    // + 32 = 33. With no known name the mask is 0.
    int mask = 0;
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0)
            mask |= 1 << layer;
    return mask;
}

} // namespace engine
