#ifndef VEK_FOUNDATION_LESS_H
#define VEK_FOUNDATION_LESS_H

namespace Common {

// Key order of the ordered containers: a before b by the type's own <.
// Strings compare byte by byte as unsigned values, a prefix first.
template <class K>
struct less {
    bool operator()(const K& a, const K& b) const { return a < b; }
};

// The default sort predicate: true when a goes before b.
template <class T>
struct LessThanPredicate {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

} // namespace Common

#endif
