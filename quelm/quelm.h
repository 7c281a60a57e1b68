#pragma once
// The box store: the application's own append-only key-value file.
//
//   QuelmImpl& store = Quelm();
//   store.init(folder);
//   auto box = store.openBox("kulisso");
//   box->put("key", QStringLiteral("value"));   // visible to get() at once
//   QuelmValue v = box->get("key");
//   box->flush();                               // on the device

#include "quelm/binary/quelm_value.h"
#include "quelm/box/box.h"
#include "quelm/box/quelm_impl.h"
#include "quelm/box/quelm_result.h"
#include "quelm/util/quelm_error.h"
