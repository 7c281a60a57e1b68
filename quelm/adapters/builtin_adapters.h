#pragma once
// The three adapters every store registers.

#include "quelm/registry/type_registry.h"

namespace kulisso {

// Any date-time: milliseconds since the epoch (as an integer), then 1 for UTC or 0 for
// local time. A date-time without time zone belongs to this type as well.
class DateTimeWithTimezoneAdapter : public TypeAdapter {
public:
    int typeId() const override { return 18; }
    bool isExactType(const QuelmValue& v) const override { return v.type() == QuelmValue::Type::DateTime; }
    bool accepts(const QuelmValue& v) const override;
    QuelmValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const QuelmValue& value) const override;
};

// A date-time without time zone: the milliseconds alone; read back as local time.
class DateTimeAdapter : public TypeAdapter {
public:
    int typeId() const override { return 16; }
    bool isExactType(const QuelmValue& v) const override {
        return v.type() == QuelmValue::Type::DateTimeWithoutTZ;
    }
    QuelmValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const QuelmValue& value) const override;
};

// A big integer: one byte with the length of its decimal text, then the text.
class BigIntAdapter : public TypeAdapter {
public:
    int typeId() const override { return 17; }
    bool isExactType(const QuelmValue& v) const override { return v.type() == QuelmValue::Type::BigInt; }
    QuelmValue read(BinaryReaderImpl& reader) const override;
    void write(BinaryWriterImpl& writer, const QuelmValue& value) const override;
};

// Registers the three in `registry`: date-time (18), date-time without time zone (16),
// big integer (17), in this order. Called by whoever sets a registry up (the store's
// root in its constructor), never from a static object: a registry filled by static
// initialisers would depend on their order across translation units.
void registerBuiltInAdapters(TypeRegistryImpl& registry);

}  // namespace kulisso
