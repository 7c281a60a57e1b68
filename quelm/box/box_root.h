#pragma once
// What an open box needs of the store's root that opened it: the type registry its file
// is read with, and to be forgotten by the root when it closes. The root (quelm_impl.h)
// implements it; a box reaches its root through this alone, so the box does not depend
// on the root that holds the open boxes.

class QString;

namespace kulisso {

class TypeRegistryImpl;

class BoxRoot {
public:
    virtual const TypeRegistryImpl& registry() const = 0;
    // Drops the box of that (lower-cased) name from the open boxes.
    virtual void unregisterBox(const QString& name) = 0;

protected:
    ~BoxRoot() = default;
};

}  // namespace kulisso
