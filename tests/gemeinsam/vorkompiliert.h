// Headers nearly every test includes, parsed once for all test programs. Only headers
// that change rarely belong here: a change rebuilds every test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QtWidgets>

#include <nlohmann/json.hpp>

#include "l10n/app_localizations.h"
#include "providers/app_state.h"

// Instantiates the JSON operations the tests use most, so that each bundle finds them
// in the precompiled header instead of instantiating them again.
inline void kulissoVorkompiliertAnker() {
  auto j = kulisso::Json::parse("{}");
  j["a"] = 1;
  j["b"] = "x";
  j["c"] = kulisso::Json::array();
  j["c"].push_back(2.5);
  (void)j.dump();
  (void)j.dump(2);
  (void)j.value("a", 0);
  (void)j.value("b", std::string());
  (void)j.at("b").get<std::string>();
  (void)j.contains("a");
  for (auto& [k, v] : j.items()) (void)k, (void)v;
}
