/*
 * Looks up a list's keys in its box, which must be open already.
 */
#include "quelm/binary/quelm_value.h"

#include "quelm/box/quelm_impl.h"
#include "quelm/util/quelm_error.h"

namespace kulisso {

QList<QuelmValue> QuelmList::resolve(QuelmImpl& root) const {
    const std::shared_ptr<BoxImpl> box = root.getBoxWithoutCheckInternal(m_boxName);
    if (!box)
        throw QuelmError(QStringLiteral("To use this list, you have to open the box \"%1\" first.").arg(m_boxName));
    QList<QuelmValue> values;
    for (const QuelmKey& key : m_keys) {
        // Absent keys are skipped, so the result can be shorter than m_keys and its indexes may
        // shift.
        if (box->containsKey(key)) values.append(box->get(key));
    }
    return values;
}

}  // namespace kulisso
