#pragma once
// A byte count as people read it: "17 KB", "240 MB", "1,3 GB" (German decimal comma).

#include <QString>

namespace kulisso {

// Below 1 MiB: KiB rounded up ("0 KB" only for nothing, "1 KB" for one byte); below
// 1 GiB: MiB to the nearest whole number, halves away from zero; from 1 GiB: GiB with
// exactly one decimal, a comma when `sprache` is "de".
QString groesseLesbar(qint64 bytes, const QString& sprache);

}  // namespace kulisso
