// Headers nearly every benchmark includes, parsed once for all of them. Only headers that
// change rarely belong here: a change rebuilds every benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtTest/QTest>
#include <QtWidgets/QtWidgets>

#include <nlohmann/json.hpp>

#include "providers/app_state.h"

// Instantiates the JSON operations the benchmarks' set-ups use most.
inline void kulissoBenchVorkompiliertAnker() {
  auto j = kulisso::Json::parse("{}");
  j["a"] = 1;
  j["b"] = "x";
  j["c"] = kulisso::Json::array();
  j["c"].push_back(2.5);
  (void)j.dump();
  (void)j.value("a", 0);
  (void)j.at("b").get<std::string>();
}
