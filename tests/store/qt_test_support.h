#pragma once
#include "support/qt_wait.h"
#include "support/temp_prefs.h"
