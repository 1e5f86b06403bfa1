#pragma once

#include <string>
#include <string_view>

namespace Engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    // Both g++ and clang spell the template argument inside the function
    // signature as "T = ns::Name]" (g++ may add "; ..." after it).
    std::string_view pretty = __PRETTY_FUNCTION__;
    const auto start = pretty.find("T = ") + 4;
    auto end = pretty.find_first_of(";]", start);
    return pretty.substr(start, end - start);
}
}  // namespace detail

// "Tamber::Save::SaveManager" for Tamber::Save::SaveManager.
template <class T>
constexpr std::string_view TypeName() {
    return detail::RawTypeName<T>();
}

// The namespace-qualified name with dots: "Tamber.Save.SaveManager".
template <class T>
std::string DottedTypeName() {
    std::string name(TypeName<T>());
    for (std::size_t pos; (pos = name.find("::")) != std::string::npos;) name.replace(pos, 2, ".");
    return name;
}

}  // namespace Engine
