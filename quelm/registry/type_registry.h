#pragma once
// The type registry: value kinds beyond the built-in codes 0–12 are written and read by
// adapters, each under its own type code. The store registers three (date-times and big
// integers, builtin_adapters.h) when it starts; nothing else registers any. The registry
// knows adapters only through the interface below, so the adapters, which read and write
// through the binary encoding, sit above it.

#include "quelm/binary/quelm_value.h"

#include <QList>

#include <memory>

namespace kulisso {

class BinaryReaderImpl;
class BinaryWriterImpl;

class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;
    // The type-code byte the adapter's values are written under (13 … 255).
    virtual int typeId() const = 0;
    // Whether the value is of exactly the adapter's type.
    virtual bool isExactType(const QuelmValue& value) const = 0;
    // Whether the value is of the adapter's type or of a type that belongs to it.
    virtual bool accepts(const QuelmValue& value) const { return isExactType(value); }
    // Payload only: the type code has been read already and is written by the writer.
    virtual QuelmValue read(BinaryReaderImpl& reader) const = 0;
    virtual void write(BinaryWriterImpl& writer, const QuelmValue& value) const = 0;
};

struct ResolvedAdapter {
    std::shared_ptr<const TypeAdapter> adapter;
    int typeId = 0;
};

class TypeRegistryImpl {
public:
    // Stores the adapter under its type code, in the place of an adapter of the same code.
    void registerAdapter(std::shared_ptr<const TypeAdapter> adapter);
    // The first adapter of exactly the value's type; failing that, the first in registration
    // order that accepts the value; none when no adapter fits.
    const ResolvedAdapter* findAdapterForValue(const QuelmValue& value) const;
    const ResolvedAdapter* findAdapterForTypeId(int typeId) const;
    void resetAdapters() { m_adapters.clear(); }

private:
    QList<ResolvedAdapter> m_adapters;  // registration order
};

}  // namespace kulisso
