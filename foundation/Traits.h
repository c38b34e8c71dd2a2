#ifndef VEK_FOUNDATION_TRAITS_H
#define VEK_FOUNDATION_TRAITS_H

#include <type_traits>
#include <utility>

namespace Common {
namespace detail {

// True when two const T can be compared with ==.
template <class T, class = void>
struct is_equality_comparable : std::false_type {};

template <class T>
struct is_equality_comparable<
    T, std::void_t<decltype(static_cast<bool>(std::declval<const T&>() == std::declval<const T&>()))> >
    : std::true_type {};

} // namespace detail
} // namespace Common

#endif
