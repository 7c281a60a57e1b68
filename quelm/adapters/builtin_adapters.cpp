/*
 * Turns date-times and big integers into bytes and back, with each read() taking the fields in
 * exactly the order its write() put them. Both date-time adapters pass their milliseconds through
 * one range check in both directions. The big integer travels as text, checked for length on
 * writing and for UTF-8 on reading.
 */
#include "quelm/adapters/builtin_adapters.h"

#include "quelm/binary/binary_reader.h"
#include "quelm/binary/binary_writer.h"
#include "quelm/util/quelm_error.h"
#include "quelm/util/utf8.h"

namespace kulisso {

// A count outside this range cannot be a date-time; refusing it on writing keeps the box
// readable, refusing it on reading reports a damaged value.
static qint64 checkedMilliseconds(qint64 ms) {
    // Both bounds are inclusive: exactly maxMilliseconds or its negative still passes.
    if (ms > QuelmDateTime::maxMilliseconds || ms < -QuelmDateTime::maxMilliseconds)
        throw QuelmError(QStringLiteral("Date-time out of range: %1 ms since the epoch.").arg(ms));
    return ms;
}

bool DateTimeWithTimezoneAdapter::accepts(const QuelmValue& v) const {
    // Wider than isExactType(), which claims DateTime alone, so write() has to handle both types.
    return v.type() == QuelmValue::Type::DateTime || v.type() == QuelmValue::Type::DateTimeWithoutTZ;
}

QuelmValue DateTimeWithTimezoneAdapter::read(BinaryReaderImpl& reader) const {
    const qint64 ms = checkedMilliseconds(reader.readInt());
    const bool utc = reader.readBool();
    return QuelmDateTime::fromMilliseconds(ms, utc);
}

void DateTimeWithTimezoneAdapter::write(BinaryWriterImpl& writer, const QuelmValue& value) const {
    qint64 ms;
    bool utc;
    if (const auto* dt = value.getIf<QuelmDateTime>()) {
        ms = dt->millisecondsSinceEpoch();
        utc = dt->isUtc;
    } else {
        // Whatever is not a QuelmDateTime is taken to be zoneless here, so callers must pass only
        // values that accepts() takes.
        ms = value.getIf<QuelmDateTimeWithoutTZ>()->millisecondsSinceEpoch();
        // The missing zone is not recorded: such a value comes back from read() as a QuelmDateTime
        // in local time.
        utc = false;
    }
    // The check runs before the first byte, so a refused value adds nothing to the writer.
    writer.writeInt(checkedMilliseconds(ms));
    writer.writeBool(utc);
}

QuelmValue DateTimeAdapter::read(BinaryReaderImpl& reader) const {
    return QuelmDateTimeWithoutTZ::fromMilliseconds(checkedMilliseconds(reader.readInt()));
}

void DateTimeAdapter::write(BinaryWriterImpl& writer, const QuelmValue& value) const {
    writer.writeInt(checkedMilliseconds(value.getIf<QuelmDateTimeWithoutTZ>()->millisecondsSinceEpoch()));
}

QuelmValue BigIntAdapter::read(BinaryReaderImpl& reader) const {
    const qsizetype count = reader.readByte();
    const QByteArrayView text = reader.viewBytes(count);
    if (!isStrictUtf8(text)) throw QuelmError(QStringLiteral("Malformed UTF-8 in a big integer."));
    return QuelmBigInt::parse(text);
}

void BigIntAdapter::write(BinaryWriterImpl& writer, const QuelmValue& value) const {
    const QByteArray& text = value.getIf<QuelmBigInt>()->text();
    // Its length has one byte; a longer text would be misread.
    if (text.size() > 255)
        throw QuelmError(QStringLiteral("Big integers must not have more than 255 characters."));
    // The cast loses nothing after the check above; the text "1234" becomes the byte 4 and its
    // four characters.
    writer.writeByte(static_cast<quint8>(text.size()));
    writer.writeBytes(text);
}

void registerBuiltInAdapters(TypeRegistryImpl& registry) {
    registry.registerAdapter(std::make_shared<DateTimeWithTimezoneAdapter>());
    registry.registerAdapter(std::make_shared<DateTimeAdapter>());
    registry.registerAdapter(std::make_shared<BigIntAdapter>());
}

}  // namespace kulisso
