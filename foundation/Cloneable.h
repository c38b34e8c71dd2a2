#ifndef VEK_FOUNDATION_CLONEABLE_H
#define VEK_FOUNDATION_CLONEABLE_H

namespace Common {

// Gives Derived (which derives from this, and so from Base) a cloneImpl that
// copy-constructs a new Derived and returns it in a new Pointer of count 1.
template <class Base, class Pointer, class Derived>
class CloneableInherit : public Base {
public:
    using Base::Base;

    CloneableInherit() = default;
    CloneableInherit(const CloneableInherit&) = default;
    CloneableInherit& operator=(const CloneableInherit&) = default;

    virtual Pointer cloneImpl() const { return Pointer(new Derived(static_cast<const Derived&>(*this))); }
};

} // namespace Common

#endif
