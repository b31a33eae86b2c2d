/*
 * Specialises FieldCodec for scalars, vectors, colours, arrays, references, assets, records and
 * layout fields. A template value passes through Compile first, which reports problems through the
 * context and returns false; Apply then writes it into the live field. Apply indexes the JSON
 * without checking its shape again, so it may only be given what Compile accepted, in the form
 * Compile left it. Arrays, records and layout fields hand their contents to the codec of the inner
 * type, and arrays and records extend ctx.where on the way so that an error names its exact place.
 */
#pragma once
// How each field type is checked when a template is read and set when it is instantiated.
// Compile may rewrite the value into a resolved form (references become node/component indices).
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/template/TypeRegistry.h"
#include "engine/core/LayoutField.h"

namespace engine {

class Transform;

namespace codec_detail {
// Both bounds are inclusive, so 3 and 4 admit arrays of three or four numbers. A single element of
// another kind rejects the whole array.
inline bool Numbers(const nlohmann::json& v, size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}
inline std::string TypeLabelOf(const nlohmann::json& v) { return v.type_name(); }
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static std::string Label() { return "bool"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        // Numbers don't stand in for bools: 0 and 1 are refused.
        if (v.is_boolean()) return true;
        ctx.Error("expected a bool");
        return false;
    }
    static void Apply(bool& out, const nlohmann::json& v, FieldApplyContext&) { out = v.get<bool>(); }
};

// Integers and enums (enums are written as their integer values).
template <class T>
struct FieldCodec<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    using Int = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    static std::string Label() { return std::is_enum_v<T> ? "enum" : "int"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        // A number written as 3.0 is stored as floating point and refused, even though its value
        // is whole.
        if (!v.is_number_integer()) {
            ctx.Error("expected an integer");
            return false;
        }
        // The limit is held as uint64_t so that the largest unsigned 64-bit values compare
        // correctly. For an 8-bit signed field 127 and -128 pass while 128 and -129 fail; an
        // unsigned field refuses all negatives. For an enum the range is that of its underlying
        // type, not of its named values.
        constexpr auto max = static_cast<uint64_t>(std::numeric_limits<Int>::max());
        bool fits;
        if (v.is_number_unsigned()) {
            fits = v.get<uint64_t>() <= max;
        } else {
            // The parser stores non-negative integers as unsigned, but JSON built in code may hold
            // them as signed, so both signs are handled here.
            int64_t x = v.get<int64_t>();
            fits = x >= 0 ? static_cast<uint64_t>(x) <= max
                          : std::is_signed_v<Int> && x >= static_cast<int64_t>(std::numeric_limits<Int>::min());
        }
        if (!fits) ctx.Error("integer out of range");
        return fits;
    }
    static void Apply(T& out, const nlohmann::json& v, FieldApplyContext&) {
        // Reads the number in the form it is stored in, so an unsigned value above the int64_t
        // maximum survives, and goes through Int to reach an enum.
        out = static_cast<T>(v.is_number_unsigned() ? static_cast<Int>(v.get<uint64_t>()) : static_cast<Int>(v.get<int64_t>()));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Label() { return "float"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        // Whole numbers pass as well: 3 is applied as 3.0.
        if (v.is_number()) return true;
        ctx.Error("expected a number");
        return false;
    }
    static void Apply(T& out, const nlohmann::json& v, FieldApplyContext&) { out = v.get<T>(); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Label() { return "string"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (v.is_string()) return true;
        ctx.Error("expected a string");
        return false;
    }
    static void Apply(std::string& out, const nlohmann::json& v, FieldApplyContext&) { out = v.get<std::string>(); }
};

template <>
struct FieldCodec<Vector2> {
    static std::string Label() { return "Vector2"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (codec_detail::Numbers(v, 2, 2)) return true;
        ctx.Error("expected [x, y]");
        return false;
    }
    static void Apply(Vector2& out, const nlohmann::json& v, FieldApplyContext&) { out = {v[0].get<float>(), v[1].get<float>()}; }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Label() { return "Vector3"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (codec_detail::Numbers(v, 2, 3)) return true;
        ctx.Error("expected [x, y] or [x, y, z]");
        return false;
    }
    static void Apply(Vector3& out, const nlohmann::json& v, FieldApplyContext&) {
        // Two numbers are enough; z is then 0, so [5, 7] gives (5, 7, 0).
        out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.f};
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB[AA]".
template <>
struct FieldCodec<Color> {
    static std::string Label() { return "Color"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        Color c;
        // A hex string is rewritten as four numbers, so Apply has only arrays to deal with. A
        // string that doesn't parse falls through to the number check, fails there as a non-array
        // and gets the common error.
        if (v.is_string() && Color::FromHex(v.get<std::string>().c_str(), c)) {
            v = nlohmann::json::array({c.r, c.g, c.b, c.a});
            return true;
        }
        if (codec_detail::Numbers(v, 3, 4)) return true;
        ctx.Error("expected [r, g, b, a] or \"#RRGGBBAA\"");
        return false;
    }
    static void Apply(Color& out, const nlohmann::json& v, FieldApplyContext&) {
        // With three numbers alpha is 1, which makes the colour opaque.
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.f};
    }
};

template <>
struct FieldCodec<Rect> {
    static std::string Label() { return "Rect"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (codec_detail::Numbers(v, 4, 4)) return true;
        ctx.Error("expected [x, y, width, height]");
        return false;
    }
    static void Apply(Rect& out, const nlohmann::json& v, FieldApplyContext&) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Label() { return FieldCodec<T>::Label() + "[]"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (!v.is_array()) {
            ctx.Error("expected an array");
            return false;
        }
        bool ok = true;
        // The prefix is saved because the loop overwrites ctx.where: element 2 of "items" reports
        // as "items[2]". It has to be put back afterwards, or errors of later fields would carry
        // this suffix.
        std::string where = ctx.where;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.where = where + "[" + std::to_string(i) + "]";
            // Compile stands to the left of && so that it runs for each element even after a
            // failure, and one pass reports all the bad ones.
            ok = FieldCodec<T>::Compile(v[i], ctx) && ok;
        }
        ctx.where = where;
        return ok;
    }
    static void Apply(std::vector<T>& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // The list is replaced, not extended. Each item starts value-initialised, so parts that a
        // record element leaves out get their defaults.
        out.clear();
        out.reserve(v.size());
        for (auto& e : v) {
            T item{};
            FieldCodec<T>::Apply(item, e, ctx);
            out.push_back(std::move(item));
        }
    }
};

namespace codec_detail {
// {"ref": "path"[, "comp": "Type"]} or null.
inline bool CompileRef(nlohmann::json& v, FieldCompileContext& ctx, const TypeInfo* wanted, bool component) {
    // Null is left as it is and means no target; the Apply methods turn it into an empty
    // reference.
    if (v.is_null()) return true;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        ctx.Error("expected a reference {\"ref\": \"path\"} or null");
        return false;
    }
    // Unknown keys are refused so that a misspelt "comp" is reported instead of being silently
    // ignored.
    for (auto& [key, value] : v.items())
        if (key != "ref" && key != "comp") {
            ctx.Error("unknown key '" + key + "' in a reference");
            return false;
        }
    // The resolver is an optional callback; where it isn't set there are no nodes for a path to
    // point to.
    if (!ctx.resolveNode) {
        ctx.Error("references can only point into a template");
        return false;
    }
    std::string error;
    int node = ctx.resolveNode(v["ref"].get<std::string>(), error);
    if (node < 0) {
        ctx.Error(error);
        return false;
    }
    // An absent "comp" leaves the name empty, and the component is then looked up with the wanted
    // type and that empty name.
    std::string typeName = v.contains("comp") && v["comp"].is_string() ? v["comp"].get<std::string>() : "";
    if (v.contains("comp") && !v["comp"].is_string()) {
        ctx.Error("\"comp\" must be a type name");
        return false;
    }
    // If "Panel/Title" is node 4 and the component found has index 1, the value becomes {"@n": 4,
    // "@c": 1}. It is built apart and moved in at the end, so a failed lookup leaves the written
    // reference intact. The result has no "ref" key, so it can't be compiled a second time.
    nlohmann::json resolved = {{"@n", node}};
    if (component) {
        int index = ctx.resolveComponent(node, wanted, typeName, error);
        if (index == -1) {
            ctx.Error(error);
            return false;
        }
        resolved["@c"] = index;
    }
    v = std::move(resolved);
    return true;
}
}  // namespace codec_detail

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string Label() { return "GameObject"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) { return codec_detail::CompileRef(v, ctx, nullptr, false); }
    static void Apply(Ref<GameObject>& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // The index was resolved by Compile, so no path lookup is needed when instantiating.
        out = v.is_null() ? nullptr : ctx.node(v["@n"].get<int>());
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string Label() {
        const TypeInfo* type = TypeRegistry::Of<T>();
        // An unregistered type still gets a readable label; Compile is where it becomes an error.
        return type ? type->name() : ShortTypeName<T>();
    }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        const TypeInfo* wanted = TypeRegistry::Of<T>();
        if (!wanted) {
            ctx.Error("field type " + ShortTypeName<T>() + " is not registered");
            return false;
        }
        return codec_detail::CompileRef(v, ctx, wanted, true);
    }
    static void Apply(Ref<T>& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // The cast yields null if the component at that index isn't a T, so the reference ends up
        // empty rather than wrongly typed.
        out = v.is_null() ? nullptr : dynamic_cast<T*>(ctx.component(v["@n"].get<int>(), v["@c"].get<int>()));
    }
};

// "bundle:name", "name" or {"asset": "bundle:name"}, or null.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static std::string Label() { return ShortTypeName<A>(); }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        if (v.is_null()) return true;
        // Unwraps the object form. The inner value is copied first because it lives inside v,
        // which the assignment replaces. Null was tested above, so {"asset": null} is refused.
        if (v.is_object() && v.size() == 1 && v.contains("asset")) v = nlohmann::json(v["asset"]);
        if (!v.is_string() || v.get<std::string>().empty()) {
            ctx.Error("expected an asset reference \"bundle:name\" or null");
            return false;
        }
        // Turns "ui:icon" into {"@a": "ui:icon"}. Only the form is checked here; whether the asset
        // exists comes out in Apply.
        v = nlohmann::json{{"@a", v.get<std::string>()}};
        return true;
    }
    static void Apply(std::shared_ptr<A>& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // The old asset is dropped first, so null, a failed lookup or a wrong type all leave the
        // field empty.
        out.reset();
        if (v.is_null()) return;
        std::string ref = v["@a"].get<std::string>();
        AssetPtr asset = ctx.asset(ref, ShortTypeName<A>());
        out = std::dynamic_pointer_cast<A>(asset);
        // Logs only when an asset was found but has another type; a null result from the lookup
        // isn't reported here.
        if (asset && !out) Debug::LogError("asset '" + ref + "' is a " + asset->typeName() + ", not a " + ShortTypeName<A>());
    }
};

// Registered plain structs: a JSON object of their fields.
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> && DeclaresReflect<R>>> {
    static std::string Label() {
        const TypeInfo* type = TypeRegistry::Of<R>();
        return type ? type->name() : ShortTypeName<R>();
    }
    // Checks the keys that are present. A field left out is no error, while an unknown one is
    // reported and the loop goes on, so a single pass shows all the mistakes in the record.
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) {
        const TypeInfo* type = TypeRegistry::Of<R>();
        if (!type) {
            ctx.Error("record type " + ShortTypeName<R>() + " is not registered");
            return false;
        }
        if (!v.is_object()) {
            ctx.Error("expected an object of " + type->name() + " fields");
            return false;
        }
        bool ok = true;
        std::string where = ctx.where;
        for (auto& [key, value] : v.items()) {
            // Adds the key to the path, so "color" inside "style" reports as "style.color".
            ctx.where = where + "." + key;
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                ctx.Error("unknown field of " + type->name());
                ok = false;
                continue;
            }
            // The field's own compile may rewrite value in place, which changes the record's JSON
            // because value refers into v.
            ok = field->compile(value, ctx) && ok;
        }
        ctx.where = where;
        return ok;
    }
    // Writes just the fields named in the JSON; the others keep what out already holds. The type
    // is used without a null check because Compile refuses unregistered records.
    static void Apply(R& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        const TypeInfo* type = TypeRegistry::Of<R>();
        for (auto& [key, value] : v.items())
            if (const FieldInfo* field = type->FindField(key)) field->apply(&out, value, ctx);
    }
};

// [{"target": {"ref": "path"[, "comp": "Type"]}, "method": "Name"[, "arg": 3 | 0.5 | "text"]}, ...]
template <>
struct FieldCodec<BoundEvent> {
    static std::string Label() { return "BoundEvent"; }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx);
    static void Apply(BoundEvent& out, const nlohmann::json& v, FieldApplyContext& ctx);
};

// Counted fields read and write as what they hold.
template <class T>
struct FieldCodec<LayoutField<T>> {
    static std::string Label() { return FieldCodec<T>::Label(); }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) { return FieldCodec<T>::Compile(v, ctx); }
    static void Apply(LayoutField<T>& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // Starts from the current value so that a record's fields missing from the JSON survive,
        // then stores the result with one assignment through the wrapper.
        T value = out.value();
        FieldCodec<T>::Apply(value, v, ctx);
        out = std::move(value);
    }
};

template <>
struct FieldCodec<LayoutString> {
    static std::string Label() { return FieldCodec<std::string>::Label(); }
    static bool Compile(nlohmann::json& v, FieldCompileContext& ctx) { return FieldCodec<std::string>::Compile(v, ctx); }
    static void Apply(LayoutString& out, const nlohmann::json& v, FieldApplyContext& ctx) {
        // May start empty, unlike the general case above, since the string codec replaces the
        // whole text.
        std::string value;
        FieldCodec<std::string>::Apply(value, v, ctx);
        out = value;
    }
};

}  // namespace engine
