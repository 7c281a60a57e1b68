/*
 * Keeps the adapters in one list, searched linearly by value or by type code.
 */
#include "quelm/registry/type_registry.h"

#include "quelm/util/quelm_error.h"

namespace kulisso {

void TypeRegistryImpl::registerAdapter(std::shared_ptr<const TypeAdapter> adapter) {
    const int id = adapter->typeId();
    // Codes 0–12 are read without asking the registry, and the code is one byte.
    if (id < 13 || id > 255) throw QuelmError(QStringLiteral("Type codes of adapters must lie between 13 and 255."));
    for (ResolvedAdapter& r : m_adapters) {
        // Replacing in place keeps the entry's position, which decides between several adapters
        // that fit a value.
        if (r.typeId == id) {
            r.adapter = std::move(adapter);
            return;
        }
    }
    m_adapters.append({std::move(adapter), id});
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const QuelmValue& value) const {
    // The whole list is tried for an exact match first, so an adapter that merely accepts the
    // value cannot beat a later exact one.
    for (const ResolvedAdapter& r : m_adapters)
        if (r.adapter->isExactType(value)) return &r;
    for (const ResolvedAdapter& r : m_adapters)
        if (r.adapter->accepts(value)) return &r;
    return nullptr;
}

// The result points into m_adapters; a later registration or reset can invalidate it.
const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int typeId) const {
    for (const ResolvedAdapter& r : m_adapters)
        if (r.typeId == typeId) return &r;
    return nullptr;
}

}  // namespace kulisso
