#pragma once

#include <gtest/gtest.h>

#include "egadrv/dos/dosbox_run.h"

// Skips a test that runs DOSBox where there is none, saying so.
#define SKIP_WITHOUT_DOSBOX()                                                             \
  if (!::egadrv::tool::dosbox_available())                                                \
  GTEST_SKIP() << "DOSBox is not installed ('" << ::egadrv::tool::dosbox_program()        \
               << "' cannot be found; install the dosbox package or set EGADRV_DOSBOX): " \
                  "the runs under DOS are skipped"
