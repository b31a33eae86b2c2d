#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeName.h"

class DevelopeButtonRegister;

namespace Kestrel::Develope {

// The page registry: one factory per page class, listed once, in place of scanning types.
class DevUtility {
public:
    // Every pixel of the colour.
    static std::vector<engine::Color> CreateTexture(int width, int height, engine::Color color);

    template <class T, class Base>
    static constexpr bool CheckBase() {
        return std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>;
    }

    struct PageType {
        std::string name;
        bool isSceneComponent = false;
        std::function<std::unique_ptr<DevelopeButtonRegister>()> create;
    };

    // Lists a page class; abstract classes are never listed.
    template <class T>
    static void RegisterPage() {
        static_assert(CheckBase<T, DevelopeButtonRegister>() && !std::is_abstract_v<T>);
        PageType type{engine::ShortTypeName<T>(), std::is_base_of_v<engine::Component, T>, nullptr};
        if constexpr (!std::is_base_of_v<engine::Component, T>) type.create = [] { return std::make_unique<T>(); };
        Add(std::move(type));
    }

    // The listed page classes (the built-in ones first listed on first use).
    static std::vector<PageType> GetInherit();
    // One page of every listed class that is not a scene component, in listing order.
    static std::vector<std::unique_ptr<DevelopeButtonRegister>> CreateInherit();

private:
    static void Add(PageType type);
};

}  // namespace Kestrel::Develope
