#pragma once
// Every record of the production document and the data kept beside it.

#include "models/ausserhalb.h"
#include "models/checkliste.h"
#include "models/custom_module.h"
#include "models/grundbuehne.h"
#include "models/json_lesen.h"
#include "models/licht_technik.h"
#include "models/probe.h"
#include "models/production.h"
#include "models/scene.h"
#include "models/show_report.h"
#include "models/tafel.h"
#include "models/termine.h"
#include "models/textbook.h"
#include "models/ton_video_requisite.h"
#include "models/uebertitel_titel.h"
