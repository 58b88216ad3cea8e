/*
 * Lets code that knows only Component work on typed members through JSON, messages and copies. A
 * ClassBuilder collects one entry per declared field: plain facts taken from FieldTraits<T>, and a
 * TypedFieldAccess that finds the value inside a component and hands it to the static functions of
 * the same traits. Sequences pass each element on to the traits of the element type, so a vector
 * of references needs no code of its own. Load reports by text: an empty string is success,
 * anything else is the message, and a sequence puts the failing element's index in front of it.
 */
#pragma once
// How each field type is checked, loaded, dumped and copied, and the builder with which a
// component class writes its description:
//
//   const ClassDescription& EquippableItem::Description()
//   {
//       static const ClassDescription d{ClassBuilder<EquippableItem, CheckedScriptlet>("EquippableItem")
//           .Field("neededSlots", &EquippableItem::neededSlots)
//           .Field("iconSprite", &EquippableItem::iconSprite, CanBeNull)};
//       return d;
//   }
//
// Include this header only in the sources that build descriptions: it brings in the JSON library.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/runtime/ClassDescription.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/FrameRoutine.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/ValueTraits.h"

namespace Platform {

using Json = nlohmann::json;

// A growable list that its owner creates: checked as a reference, so never reported unset.
template <class T>
struct List : std::vector<T> {
    using std::vector<T>::vector;
};

// Enumerations name their values for scene files: specialise with `name` and `Names()`.
template <class E>
struct EnumDescription;

std::string DescribeJson(const Json& value); // short form for messages
// A JSON number as a float; nothing for other values and for numbers beyond a float's range,
// whose conversion would be undefined.
std::optional<float> JsonFloat(const Json& value);

namespace Detail {

// An exact match on the type: a vector of Ref or a const Ref gives false.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

inline std::string Expected(const std::string& what, const Json& got) { return "expected " + what + ", got " + DescribeJson(got); }

} // namespace Detail

template <>
struct FieldTraits<bool> : ValueTraitsBase<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static std::string Load(bool& v, const Json& j, LoadContext&)
    {
        // The numbers 0 and 1 are refused too; the value keeps what it had when loading fails.
        if (!j.is_boolean()) return Detail::Expected("true or false", j);
        v = j.get<bool>();
        return "";
    }
    static Json Dump(const bool& v, const DumpContext&) { return v; }
};

// Shared by the integer widths below. Load refuses a number outside T's range instead of letting
// the conversion wrap it.
template <class T, FieldKind K>
struct IntegerTraits : ValueTraitsBase<T> {
    static constexpr FieldKind kind = K;
    // A double holds whole numbers exactly only up to 2^53, so a larger int64 may come out rounded
    // here. Load and Dump do not go through this.
    static double Number(const T& v) { return double(v); }
    static std::string Load(T& v, const Json& j, LoadContext&)
    {
        // The library decides by how a number is written: 3 is an integer, while 3.0 and 1e3 are
        // floating point and are refused.
        if (!j.is_number_integer()) return Detail::Expected("a whole number", j);
        if constexpr (std::is_signed_v<T>) {
            // This must come before the signed read. An unsigned 18446744073709551615 read as
            // int64 would become -1 and then pass the range check below.
            if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<T>::max()))
                return Detail::Expected("a whole number that fits", j);
            int64_t x = j.get<int64_t>();
            // What the parser read as non-negative was checked above, so this mostly catches
            // negative numbers: for int8, -128 loads and -129 is refused.
            if (x < int64_t(std::numeric_limits<T>::min()) || x > int64_t(std::numeric_limits<T>::max()))
                return Detail::Expected("a whole number that fits", j);
            v = T(x);
        } else {
            // The parser stores a number without a minus sign as unsigned, so -1 fails the first
            // test. For uint32, 4294967295 loads and 4294967296 does not.
            if (!j.is_number_unsigned() || j.get<uint64_t>() > uint64_t(std::numeric_limits<T>::max()))
                return Detail::Expected("a non-negative whole number that fits", j);
            v = T(j.get<uint64_t>());
        }
        return "";
    }
    static Json Dump(const T& v, const DumpContext&) { return v; }
};
template <>
struct FieldTraits<int8_t> : IntegerTraits<int8_t, FieldKind::Int8> {
    static std::string TypeName() { return "int8"; }
};
template <>
struct FieldTraits<int32_t> : IntegerTraits<int32_t, FieldKind::Int32> {
    static std::string TypeName() { return "int"; }
};
template <>
struct FieldTraits<int64_t> : IntegerTraits<int64_t, FieldKind::Int64> {
    static std::string TypeName() { return "int64"; }
};
template <>
struct FieldTraits<uint32_t> : IntegerTraits<uint32_t, FieldKind::UInt32> {
    static std::string TypeName() { return "uint"; }
};

// Accepts whole numbers as well as fractions, so a scene file may say 2 for 2.0.
template <class T, FieldKind K>
struct FloatTraits : ValueTraitsBase<T> {
    static constexpr FieldKind kind = K;
    static double Number(const T& v) { return double(v); }
    static std::string Load(T& v, const Json& j, LoadContext&)
    {
        if (!j.is_number()) return Detail::Expected("a number", j);
        if constexpr (std::is_same_v<T, float>) {
            // Reading a float directly would convert a double such as 1e300, which no float can
            // hold; JsonFloat gives nothing for it, and that becomes a message.
            std::optional<float> x = JsonFloat(j);
            if (!x) return Detail::Expected("a number that fits a float", j);
            v = *x;
        } else {
            v = j.get<T>();
        }
        return "";
    }
    static Json Dump(const T& v, const DumpContext&)
    {
        // JSON has no NaN and the library would write null, which in a dump stands for an unset
        // value. The text keeps the two apart.
        if (std::isnan(v)) return "NaN";
        return v;
    }
};
template <>
struct FieldTraits<float> : FloatTraits<float, FieldKind::Float> {
    static std::string TypeName() { return "float"; }
};
template <>
struct FieldTraits<double> : FloatTraits<double, FieldKind::Double> {
    static std::string TypeName() { return "double"; }
};

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> : ValueTraitsBase<E> {
    // Enum32 promises an underlying type of exactly int32_t. An enumeration declared with uint8_t,
    // or even uint32_t, is EnumOther, so code that goes by the kind must not treat it as an
    // int32_t.
    static constexpr FieldKind kind =
        std::is_same_v<std::underlying_type_t<E>, int32_t> ? FieldKind::Enum32 : FieldKind::EnumOther;
    static std::string TypeName() { return EnumDescription<E>::name; }
    static double Number(const E& v) { return double(std::underlying_type_t<E>(v)); }
    static std::string Load(E& v, const Json& j, LoadContext&)
    {
        // A name's position in Names() is its value, so the enumerators must run from 0 without
        // gaps, in the same order as the names. With the names Idle, Walk, Run, the text "Run" is
        // found at position 2 and loads as E(2).
        auto names = EnumDescription<E>::Names();
        if (j.is_string()) {
            auto it = std::find(names.begin(), names.end(), j.get<std::string>());
            if (it == names.end()) return Detail::Expected(std::string("a value of ") + EnumDescription<E>::name, j);
            v = E(it - names.begin());
            return "";
        }
        // With three names 0 to 2 are accepted and 3 is refused. An unsigned number too large for
        // int64 reads as negative and is refused as well.
        if (j.is_number_integer() && j.get<int64_t>() >= 0 && size_t(j.get<int64_t>()) < names.size()) {
            v = E(j.get<int64_t>());
            return "";
        }
        return Detail::Expected(std::string("a value of ") + EnumDescription<E>::name, j);
    }
    static Json Dump(const E& v, const DumpContext&)
    {
        auto names = EnumDescription<E>::Names();
        // A negative value becomes a huge index here, fails the bound check and is dumped as its
        // number, as is a value past the last name.
        auto i = size_t(std::underlying_type_t<E>(v));
        if (i < names.size()) return std::string(names[i]);
        return int64_t(v);
    }
};

template <>
struct FieldTraits<std::string> : ValueTraitsBase<std::string> {
    static constexpr FieldKind kind = FieldKind::Text;
    static std::string TypeName() { return "string"; }
    // Counts bytes, so a letter that takes two bytes in UTF-8 counts twice.
    static size_t Count(const std::string& v) { return v.size(); }
    // A text has no separate unset state: empty means unset, which is why Load turns null into an
    // empty text.
    static bool IsSet(const std::string& v) { return !v.empty(); }
    static std::string Load(std::string& v, const Json& j, LoadContext&)
    {
        if (j.is_null()) {
            v.clear();
            return "";
        }
        if (!j.is_string()) return Detail::Expected("a text", j);
        v = j.get<std::string>();
        return "";
    }
    static Json Dump(const std::string& v, const DumpContext&) { return v; }
};

// Vector2 and Vector3 pass the address of their x with a count of 2 or 3. That relies on x, y and
// z being adjacent floats in this order; a member put between them would break loading.
std::string LoadFloats(float* out, size_t count, const Json& j, const char* what);

template <>
struct FieldTraits<Colour> : ValueTraitsBase<Colour> {
    static constexpr FieldKind kind = FieldKind::Colour;
    static std::string TypeName() { return "Colour"; }
    static std::string Load(Colour& v, const Json& j, LoadContext&);
    // Always four numbers, alpha last, even for an opaque colour.
    static Json Dump(const Colour& v, const DumpContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldTraits<Vector2> : ValueTraitsBase<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string TypeName() { return "Vector2"; }
    static std::string Load(Vector2& v, const Json& j, LoadContext&) { return LoadFloats(&v.x, 2, j, "[x, y]"); }
    static Json Dump(const Vector2& v, const DumpContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Vector3> : ValueTraitsBase<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string TypeName() { return "Vector3"; }
    static std::string Load(Vector3& v, const Json& j, LoadContext&) { return LoadFloats(&v.x, 3, j, "[x, y, z]"); }
    static Json Dump(const Vector3& v, const DumpContext&) { return Json::array({v.x, v.y, v.z}); }
};

// References to scene objects and components.
template <class T>
struct FieldTraits<Ref<T>> : ValueTraitsBase<Ref<T>> {
    // Scene objects have no ClassDescription, so the functions below branch at compile time and
    // never ask SceneObject for one.
    static constexpr bool isObject = std::is_same_v<T, SceneObject>;
    static constexpr FieldKind kind = isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string TypeName()
    {
        if constexpr (isObject) return "SceneObject";
        else return T::Description().shortName;
    }
    static const ClassDescription* ReferencedClass()
    {
        if constexpr (isObject) return nullptr;
        else return &T::Description();
    }
    static bool IsSet(const Ref<T>& v) { return bool(v); }
    // Null is a valid value and clears the reference; whether a field may stay unset is not
    // decided here. An id that finds nothing is an error, and the reference is null by then, not
    // what it was before.
    static std::string Load(Ref<T>& v, const Json& j, LoadContext& context)
    {
        if (j.is_null()) {
            v = nullptr;
            return "";
        }
        if (!j.is_string()) return Detail::Expected("the id of " + Article(), j);
        const std::string id = j.get<std::string>();
        if constexpr (isObject) {
            v = context.FindObject(id);
        } else {
            // The cast is unchecked. It relies on the lookup returning only components of the
            // class whose description is passed, or null.
            v = static_cast<T*>(context.FindComponent(id, T::Description()));
        }
        if (!v) return "expected the id of " + Article() + ", but no " + TypeName() + " has id \"" + id + "\"";
        return "";
    }
    static Json Dump(const Ref<T>& v, const DumpContext& context)
    {
        if (!v) return nullptr;
        return context.Describe(v.Get());
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const Remap& remap)
    {
        // The remap chooses the target, so a copied component need not point at what the original
        // points at. Its answer must be a T or null, as the cast does not check.
        to = static_cast<T*>(remap.Map(from.Get()));
    }
    static void Link(Ref<T>& v, std::span<Component* const> found)
    {
        // Takes the first component found and clears the reference when there is none. The caller
        // must pass components of class T. References to scene objects are left as they are.
        if constexpr (!isObject) v = found.empty() ? nullptr : static_cast<T*>(found[0]);
    }
    static void ForEachComponent(const Ref<T>& v, const std::function<void(Component&)>& visit)
    {
        // An unset reference visits nothing, so the visitor can take a plain reference.
        if constexpr (!isObject)
            if (T* c = v.Get()) visit(*c);
    }
    static std::string Article() { return isObject ? "an object" : "a " + TypeName(); }
};

// Shared assets (sprites, clips): the asset type names its kind in `AssetKind` and its
// name in `name`.
template <class A>
struct FieldTraits<std::shared_ptr<A>> : ValueTraitsBase<std::shared_ptr<A>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static std::string TypeName() { return A::AssetKind; }
    static bool IsSet(const std::shared_ptr<A>& v) { return v != nullptr; }
    static std::string Load(std::shared_ptr<A>& v, const Json& j, LoadContext& context)
    {
        if (j.is_null()) {
            v = nullptr;
            return "";
        }
        if (!j.is_string()) return Detail::Expected(std::string("the name of a ") + A::AssetKind, j);
        // The lookup goes by kind and name only and the cast is unchecked, so two asset types must
        // not share one AssetKind.
        v = std::static_pointer_cast<A>(context.FindAsset(A::AssetKind, j.get<std::string>()));
        if (!v) return std::string("expected the name of a ") + A::AssetKind + ", but there is no " + A::AssetKind + " \"" + j.get<std::string>() + "\"";
        return "";
    }
    static Json Dump(const std::shared_ptr<A>& v, const DumpContext&)
    {
        if (!v) return nullptr;
        // The name is what Load looks up, so a dumped asset reads the same as in a scene file.
        return v->name;
    }
};

// Common to vector and List, which differ only in the kind they report. Each operation is the
// element's own operation applied in order.
template <class V, FieldKind K>
struct SequenceTraits : ValueTraitsBase<V> {
    using E = typename V::value_type;
    using ET = FieldTraits<E>;
    static constexpr FieldKind kind = K;
    static constexpr FieldKind elementKind = ET::kind;
    // Names the element type alone; that the field is a sequence is told by its kind.
    static std::string TypeName() { return ET::TypeName(); }
    static const ClassDescription* ReferencedClass() { return ET::ReferencedClass(); }
    static size_t Count(const V& v) { return v.size(); }
    static size_t UnsetElements(const V& v)
    {
        return size_t(std::count_if(v.begin(), v.end(), [](const E& e) { return !ET::IsSet(e); }));
    }
    static std::string Load(V& v, const Json& j, LoadContext& context)
    {
        if (!j.is_array()) return Detail::Expected("an array of " + ET::TypeName(), j);
        // Loaded aside and moved in at the end, so a bad element leaves the old contents whole. If
        // the third of five fails, the message starts with "element 2: " and the field is
        // unchanged.
        V loaded;
        loaded.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string error = ET::Load(loaded[i], j[i], context); !error.empty())
                return "element " + std::to_string(i) + ": " + error;
        v = std::move(loaded);
        return "";
    }
    static Json Dump(const V& v, const DumpContext& context)
    {
        Json out = Json::array();
        for (const E& e : v) out.push_back(ET::Dump(e, context));
        return out;
    }
    static void Copy(const V& from, V& to, const Remap& remap)
    {
        // Emptied first so that every element starts from its default rather than from old
        // contents. For the same reason `from` and `to` must be different containers: a container
        // copied onto itself would end up empty.
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) ET::Copy(from[i], to[i], remap);
    }
    static void Link(V& v, std::span<Component* const> found)
    {
        v.clear();
        v.resize(found.size());
        // Each element gets a span of exactly one component, the form in which Ref's Link expects
        // it. Three components found give three linked elements, and none found gives an empty
        // sequence.
        for (size_t i = 0; i < found.size(); ++i) ET::Link(v[i], found.subspan(i, 1));
    }
    static void ForEachComponent(const V& v, const std::function<void(Component&)>& visit)
    {
        for (const E& e : v) ET::ForEachComponent(e, visit);
    }
};
template <class E>
struct FieldTraits<std::vector<E>> : SequenceTraits<std::vector<E>, FieldKind::Array> {};
template <class E>
struct FieldTraits<List<E>> : SequenceTraits<List<E>, FieldKind::List> {};

// An array that may be unset as a whole (null in a scene file).
template <class E>
struct FieldTraits<std::optional<std::vector<E>>> : ValueTraitsBase<std::optional<std::vector<E>>> {
    using V = std::optional<std::vector<E>>;
    using Inner = FieldTraits<std::vector<E>>;
    static constexpr FieldKind kind = FieldKind::Array;
    static constexpr FieldKind elementKind = Inner::elementKind;
    static std::string TypeName() { return Inner::TypeName(); }
    static const ClassDescription* ReferencedClass() { return Inner::ReferencedClass(); }
    // An empty array counts as set; only null is unset. The kind is the same as a plain vector's,
    // so this is where the two differ.
    static bool IsSet(const V& v) { return v.has_value(); }
    static size_t Count(const V& v) { return v ? v->size() : 0; }
    static size_t UnsetElements(const V& v) { return v ? Inner::UnsetElements(*v) : 0; }
    static std::string Load(V& v, const Json& j, LoadContext& context)
    {
        if (j.is_null()) {
            v.reset();
            return "";
        }
        // Filled separately, so an error leaves the field as it was, whether it was unset or held
        // elements.
        std::vector<E> loaded;
        if (std::string error = Inner::Load(loaded, j, context); !error.empty()) return error;
        v = std::move(loaded);
        return "";
    }
    static Json Dump(const V& v, const DumpContext& context) { return v ? Inner::Dump(*v, context) : Json(nullptr); }
    static void Copy(const V& from, V& to, const Remap& remap)
    {
        if (!from) {
            to.reset();
            return;
        }
        // Creates an empty vector to copy into. Anything the target held before is dropped.
        to.emplace();
        Inner::Copy(*from, *to, remap);
    }
    static void Link(V& v, std::span<Component* const> found)
    {
        // The array is set even when nothing was found: the result is then empty, not unset.
        v.emplace();
        Inner::Link(*v, found);
    }
    static void ForEachComponent(const V& v, const std::function<void(Component&)>& visit)
    {
        if (v) Inner::ForEachComponent(*v, visit);
    }
};

// Run-time maps are shown in dumps only.
template <class K, class V>
struct FieldTraits<std::unordered_map<K, V>> : ValueTraitsBase<std::unordered_map<K, V>> {
    using M = std::unordered_map<K, V>;
    static constexpr FieldKind kind = FieldKind::Map;
    static std::string TypeName() { return "map"; }
    // Refuses whatever the scene file gives, null included.
    static std::string Load(M&, const Json& j, LoadContext&) { return Detail::Expected("nothing (a run-time map)", j); }
    static Json Dump(const M& m, const DumpContext& context)
    {
        std::vector<std::pair<std::string, Json>> rows;
        for (const auto& [k, v] : m) {
            Json key = FieldTraits<K>::Dump(k, context);
            // Each entry is a pair [key, value], because a JSON object allows only texts as keys
            // while a map's key may be a number or a reference.
            rows.emplace_back(key.dump(), Json::array({key, FieldTraits<V>::Dump(v, context)}));
        }
        // A hash map has no fixed order; sorting makes dumps of equal contents comparable. The
        // order is that of the key's JSON text, so 10 comes before 2.
        std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
        Json out = Json::array();
        for (auto& row : rows) out.push_back(std::move(row.second));
        return out;
    }
    // Keys and values are copied as they stand, without the remap: a reference in the map still
    // points at the same target.
    static void Copy(const M& from, M& to, const Remap&) { to = from; }
};

template <>
struct FieldTraits<FrameRoutine> : ValueTraitsBase<FrameRoutine> {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string TypeName() { return "FrameRoutine"; }
    static bool IsSet(const FrameRoutine& v) { return v.IsSet(); }
    static std::string Load(FrameRoutine&, const Json& j, LoadContext&) { return Detail::Expected("nothing (a routine)", j); }
    static Json Dump(const FrameRoutine& v, const DumpContext&)
    {
        // This test has to come first, since IsFinished is also true for a routine that was never
        // set.
        if (!v.IsSet()) return nullptr;
        return v.IsFinished() ? "finished" : "running";
    }
    // The copy starts without a routine. Copying the handle would share one routine between both
    // components, and stopping it through one would end it for the other.
    static void Copy(const FrameRoutine&, FrameRoutine& to, const Remap&) { to = {}; }
};

// ---- access to a field's value -------------------------------------------------------------

template <class T, class Get>
class TypedFieldAccess final : public FieldAccess {
public:
    explicit TypedFieldAccess(Get get) : get_(get) {}
    using Traits = FieldTraits<T>;
    // One getter serves reading and writing, which is why the const is cast away. The functions
    // below that take a const component must not change the value they get.
    T& Value(const Component& c) const { return get_(const_cast<Component&>(c)); }

    // Every call goes on to the traits. An operation that a traits struct does not define itself,
    // such as Number for a text, comes from ValueTraitsBase.
    double Number(const Component& c) const override { return Traits::Number(Value(c)); }
    bool IsSet(const Component& c) const override { return Traits::IsSet(Value(c)); }
    size_t Count(const Component& c) const override { return Traits::Count(Value(c)); }
    size_t UnsetElements(const Component& c) const override { return Traits::UnsetElements(Value(c)); }
    void Link(Component& c, std::span<Component* const> found) const override { Traits::Link(Value(c), found); }
    void ForEachComponent(const Component& c, const std::function<void(Component&)>& visit) const override
    {
        Traits::ForEachComponent(Value(c), visit);
    }
    std::string Load(Component& c, const Json& j, LoadContext& context) const override
    {
        return Traits::Load(Value(c), j, context);
    }
    Json Dump(const Component& c, const DumpContext& context) const override { return Traits::Dump(Value(c), context); }
    void Copy(const Component& from, Component& to, const Remap& remap) const override
    {
        Traits::Copy(Value(from), Value(to), remap);
    }

private:
    Get get_;
};

template <class T>
constexpr FieldKind ElementKindOf()
{
    // Asks whether the traits declare an elementKind at all: a vector of float gives Float, and a
    // type whose traits have none gives Other.
    if constexpr (requires { FieldTraits<T>::elementKind; }) return FieldTraits<T>::elementKind;
    else return FieldKind::Other;
}

// ---- the builder ---------------------------------------------------------------------------

template <class C, class Base>
class ClassBuilder : public ClassParts {
public:
    explicit ClassBuilder(std::string name)
    {
        shortName = std::move(name);
        // A class with void as its Base is a root and keeps no base. Otherwise the base's
        // description is built first, inside this call.
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, C>);
            base = &Base::Description();
        }
        // An abstract class, or one without a public default constructor, gets no factory here but
        // can still be described and serve as a base.
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            create = [] { return std::unique_ptr<Component>(new C()); };
    }

    // Owner is deduced apart from C because a pointer to an inherited member has the type of the
    // class that declares it: &Derived::speed may be a float Base::*.
    template <class Owner, class T>
    ClassBuilder& Field(std::string name, T Owner::*member, uint32_t flags = NoFlags)
    {
        static_assert(std::is_base_of_v<Owner, C>);
        // Goes through C first, since Owner may be a base that is unrelated to Component and could
        // not be reached from it directly. The component must really be a C; nothing checks it
        // here.
        auto get = [member](Component& c) -> T& { return static_cast<Owner&>(static_cast<C&>(c)).*member; };
        Add<T>(std::move(name), flags, false, std::make_unique<TypedFieldAccess<T, decltype(get)>>(get));
        return *this;
    }

    template <class T>
    ClassBuilder& StaticField(std::string name, T* variable, uint32_t flags = NoFlags)
    {
        // The component is ignored: whichever one is passed, the same variable is read and
        // written, so it must outlive the description.
        auto get = [variable](Component&) -> T& { return *variable; };
        Add<T>(std::move(name), flags, true, std::make_unique<TypedFieldAccess<T, decltype(get)>>(get));
        return *this;
    }
    // A class-level field that each World has its own of: a member of the class's single
    // instance `S` in the World (World::Single).
    template <class S, class T>
    ClassBuilder& StaticField(std::string name, T S::*member, uint32_t flags = NoFlags)
    {
        // Looked up on each access and not once here, because the description is shared by the
        // whole program while the instance depends on the component's World.
        auto get = [member](Component& c) -> T& { return c.Single<S>().*member; };
        Add<T>(std::move(name), flags, true, std::make_unique<TypedFieldAccess<T, decltype(get)>>(get));
        return *this;
    }

    // One declaration of required companions: one to three types.
    ClassBuilder& Requires(std::initializer_list<const ClassDescription*> types)
    {
        // Calls add up, each making an entry of its own. Calling another class's Description() for
        // the argument builds that one inside this one, so two classes must not require each other
        // this way.
        assert(types.size() >= 1 && types.size() <= 3);
        requirements.emplace_back(types);
        return *this;
    }

    ClassBuilder& MarkCanBeAddedInRuntime()
    {
        canBeAddedInRuntime = true;
        return *this;
    }

    // Operations that a scene may bind to a UI event or broadcast by name.
    ClassBuilder& Operation(std::string name, void (C::*fn)())
    {
        // The overload is chosen by the method's parameter, and the ArgKind must name the member
        // of Argument that the lambda reads: a method taking an int is stored as ArgKind::Int and
        // gets intValue. The other members are not looked at.
        return AddOperation(std::move(name), ArgKind::None, [fn](Component& c, const Argument&) { (static_cast<C&>(c).*fn)(); });
    }
    ClassBuilder& Operation(std::string name, void (C::*fn)(bool))
    {
        return AddOperation(std::move(name), ArgKind::Bool,
                            [fn](Component& c, const Argument& a) { (static_cast<C&>(c).*fn)(a.boolValue); });
    }
    ClassBuilder& Operation(std::string name, void (C::*fn)(int))
    {
        return AddOperation(std::move(name), ArgKind::Int,
                            [fn](Component& c, const Argument& a) { (static_cast<C&>(c).*fn)(a.intValue); });
    }
    ClassBuilder& Operation(std::string name, void (C::*fn)(float))
    {
        return AddOperation(std::move(name), ArgKind::Float,
                            [fn](Component& c, const Argument& a) { (static_cast<C&>(c).*fn)(a.floatValue); });
    }
    ClassBuilder& Operation(std::string name, void (C::*fn)(const std::string&))
    {
        return AddOperation(std::move(name), ArgKind::Text,
                            [fn](Component& c, const Argument& a) { (static_cast<C&>(c).*fn)(a.text); });
    }
    ClassBuilder& Operation(std::string name, void (C::*fn)(SceneObject*))
    {
        // The reference is turned into a plain pointer only when the operation runs, not when it
        // is declared.
        return AddOperation(std::move(name), ArgKind::Object,
                            [fn](Component& c, const Argument& a) { (static_cast<C&>(c).*fn)(a.object.Get()); });
    }

private:
    // Both Field and StaticField end here. Fields keep the order in which they were declared.
    template <class T>
    void Add(std::string name, uint32_t flags, bool isStatic, std::unique_ptr<FieldAccess> access)
    {
        // Scene files use these keys for the component itself.
        assert(name != "type" && name != "id" && name != "enabled");
        FieldDescription f;
        f.name = std::move(name);
        f.kind = FieldTraits<T>::kind;
        f.elementKind = ElementKindOf<T>();
        // Stored as functions, not called yet. For a reference they call the other class's
        // Description(), and two classes may refer to each other or a class to itself; calling
        // them here would enter a static's initialisation again while it is still running.
        f.typeName = &FieldTraits<T>::TypeName;
        f.referencedClass = &FieldTraits<T>::ReferencedClass;
        f.flags = flags;
        f.isStatic = isStatic;
        f.access = std::move(access);
        fields.push_back(std::move(f));
    }
    ClassBuilder& AddOperation(std::string name, ArgKind arg, std::function<void(Component&, const Argument&)> invoke)
    {
        operations.push_back({std::move(name), arg, std::move(invoke)});
        return *this;
    }
};

} // namespace Platform
