// Headers nearly every source of the library includes, parsed once for all of them. Only
// headers that change rarely belong here: a change rebuilds the whole library.
#pragma once

#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>

#include <nlohmann/json.hpp>

#include "l10n/app_localizations.h"
#include "providers/app_state.h"

// Instantiates the JSON operations the models use most, once for the whole library.
inline void kulissoAppVorkompiliertAnker() {
  auto j = kulisso::Json::parse("{}");
  j["a"] = 1;
  j["b"] = "x";
  j["c"] = kulisso::Json::array();
  j["c"].push_back(2.5);
  (void)j.dump();
  (void)j.value("a", 0);
  (void)j.value("b", std::string());
  (void)j.at("b").get<std::string>();
  (void)j.contains("a");
  for (auto& [k, v] : j.items()) (void)k, (void)v;
}
